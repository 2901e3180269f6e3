// The small data files beside a catalogue: text files (usage guide, authors, intro screen)
// turned from UTF-8 into code page 437, and colour files made from a readable list of the ten
// colour attributes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/tevor-cat/diagnostics.hpp"

namespace tevor::cat {

// UTF-8 text to code page 437 with line feeds as line ends (a CR before a LF is dropped);
// a character code page 437 lacks is reported with its line and column.
std::optional<std::string> convertTextFile(std::string_view utf8, const std::string& file,
                                           Diagnostics& diag);

// A colour list: one attribute per line (0x1E or 30), '#' starts a comment, blank lines are
// skipped; exactly ten entries. Gives the 20 bytes of the colour file (ten little-endian words).
std::optional<std::string> convertColourList(std::string_view text, const std::string& file,
                                             Diagnostics& diag);

}  // namespace tevor::cat
