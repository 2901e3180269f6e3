// What terminfo adds to the built-in key table: the byte the terminal sends for Backspace.
#pragma once

#include <cstdint>

namespace tevor::platform::terminal {

// The byte terminfo names kbs for terminal type term (0x08 or 0x7F); 0x7F when terminfo has no
// entry or is not available.
uint8_t terminfoBackspace(const char* term);

}  // namespace tevor::platform::terminal
