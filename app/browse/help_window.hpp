// The help window beside the data sheet and the range form: the help scroll handler of F2, F8
// and F9, and the open, close and select handlers of the data sheet's parameter list, which show
// the class's help and a parameter's help.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keys.hpp"

namespace tevor::app {

// Hotkey handler for F2, F8 and F9: the user scrolls the help window's text until Esc. After
// F2 and F9 the window is hidden again; after F8 it stays (the data sheet's class help).
void helpScrollHandler(platform::KeyCode key);

// The data sheet's parameter list (a pull-down): open shows the current class's help and
// enables F8, close hides it, select (Enter on parameter p) shows that parameter's help until
// Esc and then the class help again; select returns 2 so that the list goes on.
void parameterListOpen(int16_t menu);
void parameterListClose(int16_t menu);
int16_t parameterListSelect(int16_t menu, int16_t p, platform::KeyCode key);

// A catalogue text as a C string for the window layer (the catalogue's texts are terminated
// in their buffers; an absent text is "").
const char* catalogueText(std::string_view text);

}  // namespace tevor::app
