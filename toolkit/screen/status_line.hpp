// The status line: a one-row window on the last screen row whose buffer rows stack the status
// texts; pushStatus shows a new text, popStatus brings the previous one back.
#pragma once

#include <cstdint>

#include "toolkit/screen/windows.hpp"

namespace tevor::screen {

struct StatusLine {
  WindowId statusWindow = -1;  // negative until created
  int16_t statusDepth = 5;     // set by startWindows; depth - 1 texts fit
};

StatusLine& statusLine();
void resetStatusLine();

int16_t pushStatus(const char* text, int16_t attr);  // 1 pushed, 0 full or no window
int16_t popStatus();                                 // 1, or 0 without a status window

}  // namespace tevor::screen
