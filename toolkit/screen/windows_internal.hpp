// Helpers shared by the window and text output operations: id checks, borders, screen
// positions of buffer cells and the composition of rectangles. Not part of the public API.
#pragma once

#include "toolkit/screen/windows.hpp"

namespace tevor::screen::detail {

struct Rect {
  int top, left, bottom, right;
  bool empty() const { return top > bottom || left > right; }
};

// WE_BAD_ID, WE_NOT_IN_USE or 0.
int16_t checkId(WindowId id);
WindowRecord& record(WindowId id);
// Border width (0 or 1) of the window in its present state.
int border(WindowId id);
int visibleRows(WindowId id);
int visibleCols(WindowId id);
bool isShown(WindowId id);
// Applies the view rule; true when the cursor moved the view (rule step 1).
bool applyViewRule(WindowId id);
// Resolves ATTR_NORMAL / ATTR_CURRENT and records the result as currentAttr.
uint8_t resolveAttr(WindowId id, int16_t attr);
// Screen row / column of a buffer row / column under the present view.
int screenRowOf(WindowId id, int bufRow);
int screenColOf(WindowId id, int bufCol);
// The window's inner area on the screen.
Rect innerRect(WindowId id);
Rect outerRect(WindowId id);
Rect intersect(const Rect& a, const Rect& b);
// Recomposes r from window id upwards and copies it to the display.
void redrawRect(WindowId id, Rect r);

}  // namespace tevor::screen::detail
