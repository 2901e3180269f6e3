// Toolkit start and stop: the keyboard tables, the window table with the desktop and the screen
// image; stopping leaves the screen and the cursor as the user had them.
#pragma once

#include <cstdint>

namespace tevor::screen {

int16_t startKeyboard(int16_t pendingCapacity, int16_t macroCapacity, int16_t hotkeyCapacity);
void stopKeyboard();
// screenMode 3 keeps the screen as found as the desktop's content; others start blank.
int16_t startWindows(int16_t screenMode, int16_t windowCount, int16_t statusDepth);
// 0: show the desktop again with the cursor where it was; 1: clear the screen; other: leave it.
void stopWindows(int16_t screenMode);

// Brings every toolkit screen table back to its state at load (for tests).
void resetScreenToolkit();

}  // namespace tevor::screen
