// What terminfo adds to the built-in tables: the byte the terminal sends for Backspace, and
// whether it has colours at all, both read from one look-up of the terminal type's entry.
#pragma once

#include <cstdint>

namespace tevor::platform::terminal {

struct TerminfoFacts {
  // The byte terminfo names kbs (0x08 or 0x7F); 0x7F when terminfo has no entry or is not
  // available.
  uint8_t kbs = 0x7F;
  // The number of colours: 0 for an entry without colours (vt100, dumb), -1 when terminfo has
  // no entry or is not available.
  int colours = -1;
};

// Reads the entry for terminal type term once (the database is opened a single time).
TerminfoFacts readTerminfo(const char* term);

}  // namespace tevor::platform::terminal
