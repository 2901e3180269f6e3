// The text windows: the usage guide ("info.txt") in a framed window the user scrolls, the
// authors ("szerzok.txt") in the background window, and the reading of text files that the
// intro screen ("bemu.txt") uses too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/widgets/menu.hpp"

namespace tevor::app {

// The named file's text as a text-mode read gives it, found in the current directory or in
// the installed data directory; nothing when it cannot be read.
std::optional<std::string> readTextFile(const char* name);

// Shows the usage guide read at start-up until Esc.
void showUsageGuide();
// Shows "szerzok.txt" in the background window until Esc.
void showAuthors();
// The infoMenu's select handler: item 0 the usage guide, any other the authors; returns 2.
int16_t infoMenuSelect(widgets::MenuId menu, int16_t item, widgets::KeyCode key);

}  // namespace tevor::app
