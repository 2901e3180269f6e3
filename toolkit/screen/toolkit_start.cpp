// Toolkit start and stop: allocates the key tables, the window table, the stacking order and the
// screen image, creates the desktop (keeping the screen as found in mode 3), and gives it all
// back at the end with the screen and cursor as the user had them.
#include "toolkit/screen/toolkit_start.hpp"

#include <new>

#include "toolkit/screen/key_dispatch.hpp"
#include "toolkit/screen/message_box.hpp"
#include "toolkit/screen/status_line.hpp"
#include "toolkit/screen/windows.hpp"

namespace tevor::screen {

// Returns 1 on success, or 0 for a negative capacity or a failed allocation. Each table gets one
// entry more than its capacity, so a capacity of 10 allocates 11 and a capacity of 0 still
// allocates one.
int16_t startKeyboard(int16_t pendingCapacity, int16_t macroCapacity, int16_t hotkeyCapacity) {
  if (pendingCapacity < 0 || macroCapacity < 0 || hotkeyCapacity < 0) return 0;
  VideoState& v = video();
  platform::Display* d = platform::console().display;
  const uint16_t shape = d ? d->cursorShape() : platform::kCursorUnderline;
  // Recorded before the allocations because the failure path runs stopKeyboard, which sets the
  // display's cursor to originalShape.
  v.cursorShape = v.previousShape = v.originalShape = shape;
  KeyTables& k = keyTables();
  try {
    k.pendingKeys.assign(static_cast<std::size_t>(pendingCapacity) + 1, PendingKey{});
    k.hotkeyTable.assign(static_cast<std::size_t>(hotkeyCapacity) + 1, HotkeyEntry{});
    k.macroTable.assign(static_cast<std::size_t>(macroCapacity) + 1, MacroEntry{});
  } catch (const std::bad_alloc&) {
    stopKeyboard();
    return 0;
  }
  k.pendingCapacity = pendingCapacity;
  k.macroCapacity = macroCapacity;
  k.hotkeyCapacity = hotkeyCapacity;
  // The last-entry indexes start at -1 because no entry is in use yet.
  k.pendingLast = k.hotkeyLast = k.macroLast = -1;
  k.started = true;
  return 1;
}

// Relies on the originalShape that startKeyboard saved; also serves as the cleanup when
// startKeyboard runs out of memory.
void stopKeyboard() {
  KeyTables& k = keyTables();
  k.pendingKeys = {};
  k.hotkeyTable = {};
  k.macroTable = {};
  k.pendingCapacity = k.macroCapacity = k.hotkeyCapacity = 0;
  k.pendingLast = k.hotkeyLast = k.macroLast = -1;
  k.started = false;
  VideoState& v = video();
  v.cursorShape = v.originalShape;
  if (platform::Display* d = platform::console().display) d->setCursorShape(v.originalShape);
}

namespace {
// Shared by stopWindows and the failure paths of startWindows. With screenImage empty, a later
// flushRect returns without drawing.
void freeWindows() {
  WindowTables& t = windowTables();
  t.windowTable = {};
  t.stackOrder = {};
  t.stackCount = 0;
  t.currentWindow = -1;
  t.maxWindowId = 0;
  t.started = false;
  video().screenImage = {};
  statusLine().statusWindow = -1;
}
}  // namespace

int16_t startWindows(int16_t screenMode, int16_t windowCount, int16_t statusDepth) {
  platform::Display* d = platform::console().display;
  if (d == nullptr || windowCount < 0) return 0;
  int cursorRow = 0, cursorCol = 0;
  // Read before anything is drawn, so that mode 3 can give the desktop the cursor position found
  // at the start.
  d->cursorPosition(cursorRow, cursorCol);
  detectVideo();
  VideoState& v = video();
  WindowTables& t = windowTables();
  const int rows = v.info.screenRows, cols = v.info.screenCols;
  try {
    // Ids run from 0 to maxWindowId, hence the extra entry below: a windowCount of 10 gives a
    // maxWindowId of 12 and 13 records.
    t.maxWindowId = static_cast<int16_t>(windowCount + 2);
    t.stackOrder.assign(static_cast<std::size_t>(t.maxWindowId) + 1, 0);
    t.windowTable.assign(static_cast<std::size_t>(t.maxWindowId) + 1, WindowRecord{});
    v.screenImage.assign(static_cast<std::size_t>(rows * cols), Cell{' ', 7});
  } catch (const std::bad_alloc&) {
    freeWindows();
    return 0;
  }
  statusLine().statusDepth = statusDepth;
  statusLine().statusWindow = -1;
  t.stackCount = 0;
  t.currentWindow = -1;
  t.started = true;
  WindowSpec desk;
  desk.top = 0;
  desk.left = 0;
  desk.bottom = static_cast<int16_t>(rows - 1);
  desk.right = static_cast<int16_t>(cols - 1);
  desk.fillChar = ' ';
  desk.normalAttr = 7;
  // The desktop must get id 0, since the code below and stopWindows address it as windowTable[0];
  // any other result undoes the start.
  if (createWindow(desk) != 0) {
    freeWindows();
    return 0;
  }
  WindowRecord& w = t.windowTable[0];
  w.flags |= WF_SHOWN;
  // Stack positions count from 1, so stackCount is also the index of the top window.
  t.stackOrder[1] = 0;
  t.stackCount = 1;
  t.currentWindow = 0;
  if (screenMode == 3) {
    // A cursor outside the desktop's buffer is ignored, and the position set by createWindow
    // stands.
    if (cursorRow >= 0 && cursorRow < w.bufRows && cursorCol >= 0 && cursorCol < w.bufCols) {
      w.cursorRow = static_cast<int16_t>(cursorRow);
      w.cursorCol = static_cast<int16_t>(cursorCol);
    }
    // Must come before drawWindowOnly, which would otherwise paint the blank desktop over the
    // content to be kept. Cells the display cannot supply, such as rows 20 to 24 on a 20-row
    // display, come back as blanks.
    if (v.info.directVideo == 1) readCellsDirect(0, 0, w.cells.data(), rows * cols);
  }
  drawWindowOnly(0);
  updateCursor();
  return 1;
}

// Does nothing unless the windows are started, so a second call is harmless.
void stopWindows(int16_t screenMode) {
  WindowTables& t = windowTables();
  if (!t.started) return;
  WindowRecord& desk = t.windowTable[0];
  if (screenMode == 0) {
    drawWindowOnly(0);
    placeCursor(desk.cursorRow, desk.cursorCol);
  } else if (screenMode == 1) {
    std::fill(desk.cells.begin(), desk.cells.end(), Cell{' ', 7});
    drawWindowOnly(0);
    placeCursor(0, 0);
  }
  // Pending window changes are composed and shown while the tables and the screen image still
  // exist; freeWindows empties them.
  syncDisplay();
  freeWindows();
}

// Clears state without restoring the display's cursor. It also drops originalShape, so
// stopKeyboard has to run first if the user's cursor shape is to come back.
void resetScreenToolkit() {
  resetVideo();
  resetKeyTables();
  resetWindowTables();
  resetStatusLine();
  resetMessageBoxStyle();
}

}  // namespace tevor::screen
