// Windows: the window table, creation and placement, stacking, activation, showing, hiding and
// closing, composition into the screen image with frames and titles, the text cursor and the
// view. Only the rectangles an operation affects are recomposed and copied to the display.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/cp437.hpp"
#include "toolkit/screen/video.hpp"

namespace tevor::screen {

using WindowId = int16_t;  // 0 is the desktop; negative values are WE_* errors

// Window flags. The spare bits are stored in the record without effect (menus, message boxes
// and some of the application's windows set them).
inline constexpr uint16_t WF_SHOWN = 0x0001;
inline constexpr uint16_t WF_IN_USE = 0x0002;
inline constexpr uint16_t WF_SPARE_04 = 0x0004;
inline constexpr uint16_t WF_SPARE_08 = 0x0008;
inline constexpr uint16_t WF_HIDE_CURSOR = 0x0010;
inline constexpr uint16_t WF_SPARE_20 = 0x0020;
inline constexpr uint16_t WF_FIT = 0x0040;
inline constexpr uint16_t WF_TITLE_LEFT = 0x0080;
inline constexpr uint16_t WF_BOTTOM_LEFT = 0x0100;
inline constexpr uint16_t WF_BOTTOM_RIGHT = 0x0200;
inline constexpr uint16_t WF_CENTRE_H = 0x0400;
inline constexpr uint16_t WF_CENTRE_V = 0x0800;
inline constexpr uint16_t WF_TO_TOP = 0x1000;
inline constexpr uint16_t WF_TO_BOTTOM = 0x2000;
inline constexpr uint16_t WF_TO_LEFT = 0x4000;
inline constexpr uint16_t WF_TO_RIGHT = 0x8000;

// Window errors (also returned by the text output operations).
inline constexpr int16_t WE_BAD_ID = -1;
inline constexpr int16_t WE_NOT_IN_USE = -2;
inline constexpr int16_t WE_POSITION = -3;
inline constexpr int16_t WE_SIZE = -4;
inline constexpr int16_t WE_TABLE_FULL = -5;
inline constexpr int16_t WE_NO_MEMORY = -6;
inline constexpr int16_t WE_NOT_SHOWN = -7;
inline constexpr int16_t WE_SHOWN = -9;

// Attribute codes accepted wherever a text attribute is taken.
inline constexpr int16_t ATTR_NORMAL = -1;   // the window's normalAttr
inline constexpr int16_t ATTR_CURRENT = -2;  // the window's currentAttr

// Eight frame characters: top-left, top, top-right, right, bottom-right, bottom, bottom-left,
// left (code page 437 bytes).
using FrameString = const char*;
inline constexpr FrameString kFrameSingle = platform::literals::operator""_cp<"┌─┐│┘─└│">().c_str();
inline constexpr FrameString kFrameDouble = platform::literals::operator""_cp<"╔═╗║╝═╚║">().c_str();

// The creation record, in its word order.
struct WindowSpec {
  uint16_t flags = 0;
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  const char* title = nullptr;
  const char* bottomText = nullptr;
  FrameString frameInactive = nullptr;
  FrameString frameActive = nullptr;
  int16_t fillChar = ' ';
  int16_t normalAttr = 7;
  int16_t frameAttrInactive = 0;
  int16_t titleAttrInactive = 0;
  int16_t frameAttrActive = 0;
  int16_t titleAttrActive = 0;
  int16_t minRows = 0;
  int16_t minCols = 0;
};

struct WindowRecord {
  uint16_t flags = 0;
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  int16_t viewRow = 0, viewCol = 0;
  int16_t cursorRow = 0, cursorCol = 0;
  const char* title = nullptr;
  const char* bottomText = nullptr;
  FrameString frameInactive = nullptr;
  FrameString frameActive = nullptr;
  int16_t fillChar = ' ';
  int16_t normalAttr = 7;
  int16_t frameAttrInactive = 0, titleAttrInactive = 0;
  int16_t currentAttr = 7;
  int16_t frameAttrActive = 0, titleAttrActive = 0;
  int16_t bufRows = 0, bufCols = 0;
  int16_t leftMargin = 0, rightMargin = 0;
  std::vector<Cell> cells;  // bufRows x bufCols, row-major
};

// The window table and stacking order: one instance, allocated by startWindows.
struct WindowTables {
  bool started = false;
  int16_t maxWindowId = 0;
  std::vector<WindowRecord> windowTable;  // maxWindowId + 1 records
  std::vector<WindowId> stackOrder;       // used from index 1, bottom to top
  int16_t stackCount = 0;
  WindowId currentWindow = -1;
  // With deferComposition, activating, hiding and raising windows mark the screen cells they
  // change instead of composing them at once; composeDeferred() composes the marked cells.
  bool deferComposition = false;
  bool marked = false;
  std::vector<int16_t> markedFirst, markedLast;  // per screen row; first > last: none
};

WindowTables& windowTables();
void resetWindowTables();
// The record of a window in use, or null.
WindowRecord* windowRecord(WindowId id);

// Creation and lifetime.
WindowId createWindow(WindowSpec spec);
WindowId createWindowFromSpec(const WindowSpec* spec);
int16_t getWindowSpec(WindowId id, WindowSpec* spec);
int16_t closeWindow(WindowId id);
int16_t showWindow(WindowId id);
int16_t hideWindow(WindowId id);
int16_t activateWindow(WindowId id);
// Brings a shown window to the top of the stacking order; the current window stays current.
int16_t raiseWindow(WindowId id);
int16_t markWindowShown(WindowId id);
int16_t markWindowHidden(WindowId id);

// Queries.
int16_t isWindowInUse(WindowId id);
int16_t isWindowShown(WindowId id);
int16_t getInnerSize(WindowId id, int16_t& rows, int16_t& cols);
int16_t getViewOrigin(WindowId id, int16_t& row, int16_t& col);
int16_t getWindowCursor(WindowId id, int16_t& row, int16_t& col);
int16_t getWindowTitles(WindowId id, const char*& title, const char*& bottomText);
int16_t isCellVisible(WindowId id, int16_t row, int16_t col);

// Changes.
int16_t setWindowCursor(WindowId id, int16_t row, int16_t col);
int16_t setViewOrigin(WindowId id, int16_t row, int16_t col);
int16_t setWindowTitle(WindowId id, const char* title);
int16_t setBottomText(WindowId id, const char* text);

// Redrawing.
int16_t redrawWindow(WindowId id);    // this window upwards, over its rectangle
int16_t drawWindowOnly(WindowId id);  // this window alone, ignoring those above it
void updateCursor();

// Composition of window changes put off until the display is synced (every key wait), so that
// a key that hides and shows several windows composes each changed cell once. The terminal sees
// the same either way, since the display is only sent at the sync. Text written into a shown
// window is composed at once either way.
void setDeferredComposition(bool on);
// Composes what deferred changes marked, from the bottom of the stack, and copies it to the
// display. Every sync of the display runs it first.
void composeDeferred();

}  // namespace tevor::screen
