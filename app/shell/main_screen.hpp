// The main screen: the seven windows the program draws into, the menu bar with its four
// pull-downs and their handlers, the hotkeys, and the main loop showing the intro text.
#pragma once

namespace tevor::app {

// Copies colour entries 4 to 9 into the menus' defaults (before any menu is made).
void applyMenuColourDefaults();

// Creates the windows and menus, installs the handlers, the idle hook and Alt-X.
void buildMainScreen();

// One pass of the main loop; mainLoop() repeats it for the whole run.
void mainLoopPass();
[[noreturn]] void mainLoop();

}  // namespace tevor::app
