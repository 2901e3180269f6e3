// The data sheet of one element list row: type number, explanation, equivalent base type,
// package, pinout and every parameter with its value and unit, in the data sheet window. In view
// mode the parameter names form a list whose Enter shows a parameter's help; Ctrl-PgDn and
// Ctrl-PgUp page through the list's rows, Ctrl-P prints the sheet.
#pragma once

#include <cstdint>

#include "platform/keys.hpp"

namespace tevor::app {

// Select handler of the element list: shows row `row` of the list `menu`; returns 2 (the list
// goes on). In the new-element mode the list plays no part and row 0 is the new element.
int16_t showDataSheet(int16_t menu, int16_t row, platform::KeyCode key);

// Check of the base name typed for an equivalent type (argument: the class): accepted (-1) when
// an element of the class has that name (ASCII letters folded; its index goes to
// foundBaseElement), or, in the new-element mode, when the text is empty; else refused (0).
int16_t checkBaseName(int16_t classIndex, char* text);

}  // namespace tevor::app
