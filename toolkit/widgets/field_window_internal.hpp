// Checks and cursor handling shared by the line editor, the template editor and forms.
#pragma once

#include <cstdint>

#include "toolkit/screen/windows.hpp"

namespace tevor::widgets {

// 0 when window exists (and is shown, if asked) and a field of width columns from
// (row, column) fits its buffer; else WE_BAD_ID, WE_NOT_IN_USE, WE_NOT_SHOWN or WE_POSITION.
int16_t checkFieldPlace(screen::WindowId window, int16_t row, int16_t column, int width,
                        bool mustBeShown);

// Puts the window's cursor on the field's last cell, the prompt's first cell and the
// field's first cell, so that the view shows as much of them as it can; one redraw.
void bringFieldIntoView(screen::WindowId window, int16_t row, int16_t column, int16_t fieldColumn,
                        int visible);

}  // namespace tevor::widgets
