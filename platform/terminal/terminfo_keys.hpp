// What terminfo adds to the built-in tables: the byte the terminal sends for Backspace, and
// whether it has colours at all.
#pragma once

#include <cstdint>

namespace tevor::platform::terminal {

// The byte terminfo names kbs for terminal type term (0x08 or 0x7F); 0x7F when terminfo has no
// entry or is not available.
uint8_t terminfoBackspace(const char* term);

// The number of colours terminfo gives for term: 0 for an entry without colours (vt100, dumb),
// -1 when terminfo has no entry or is not available.
int terminfoColours(const char* term);

}  // namespace tevor::platform::terminal
