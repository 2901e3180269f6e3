// Windows: the table, placement and creation, stacking, activation, showing, hiding, closing,
// composition of rectangles into the screen image (bottom to top, frames and titles included),
// the view rule and the hardware cursor.
#include "toolkit/screen/windows.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

#include "toolkit/screen/windows_internal.hpp"

namespace tevor::screen {

namespace {
WindowTables g_win;

using detail::Rect;

int screenRows() {
  return video().info.screenRows;
}
int screenCols() {
  return video().info.screenCols;
}

bool overlaps(const Rect& a, const Rect& b) {
  return !(a.bottom < b.top || a.top > b.bottom || a.right < b.left || a.left > b.right);
}

Rect clipToScreen(Rect r) {
  return detail::intersect(r, Rect{0, 0, screenRows() - 1, screenCols() - 1});
}

int stackIndex(WindowId id) {
  for (int i = 1; i <= g_win.stackCount; ++i) {
    if (g_win.stackOrder[i] == id) return i;
  }
  return -1;
}

void removeFromStack(WindowId id) {
  const int i = stackIndex(id);
  if (i < 0) return;
  for (int j = i; j < g_win.stackCount; ++j) g_win.stackOrder[j] = g_win.stackOrder[j + 1];
  --g_win.stackCount;
}

// The desktop stays at the bottom whatever is raised: above other windows it would cover them
// in every composition that starts beneath it.
void raise(WindowId id) {
  if (id == 0) return;
  removeFromStack(id);
  g_win.stackOrder[++g_win.stackCount] = id;
}

// Moves id to the place directly beneath other in the stacking order; the windows above other
// (shown over the current window, say) keep their places.
void placeBeneath(WindowId id, WindowId other) {
  if (stackIndex(other) < 0) return;
  removeFromStack(id);
  const int i = stackIndex(other);
  for (int j = ++g_win.stackCount; j > i; --j) g_win.stackOrder[j] = g_win.stackOrder[j - 1];
  g_win.stackOrder[i] = id;
}

WindowId topmostShown() {
  for (int i = g_win.stackCount; i >= 1; --i) {
    const WindowId w = g_win.stackOrder[i];
    if (g_win.windowTable[w].flags & WF_SHOWN) return w;
  }
  return -1;
}

FrameString frameOf(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  return id == g_win.currentWindow ? w.frameActive : w.frameInactive;
}

bool hasFrameInOneStateOnly(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  return (w.frameActive == nullptr) != (w.frameInactive == nullptr);
}

// The screen image and its width, for the composition's writes.
struct Image {
  Cell* cells;
  int cols;
};
Image image() {
  VideoState& v = video();
  return {v.screenImage.data(), v.info.screenCols};
}

// One cell of the screen image, written only inside clip.
void putCell(const Image& im, const Rect& clip, int r, int c, uint8_t ch, int attr) {
  if (r < clip.top || r > clip.bottom || c < clip.left || c > clip.right) return;
  Cell& cell = im.cells[static_cast<std::size_t>(r * im.cols + c)];
  cell.ch = ch;
  if (attr >= 0) cell.attr = static_cast<uint8_t>(attr);
}

// Columns first..last of row r, as far as they lie inside clip, set to one character and
// attribute.
void fillRow(const Image& im, const Rect& clip, int r, int first, int last, uint8_t ch,
             uint8_t attr) {
  if (r < clip.top || r > clip.bottom) return;
  first = std::max(first, clip.left);
  last = std::min(last, clip.right);
  if (first > last) return;
  Cell* out = im.cells + static_cast<std::ptrdiff_t>(r) * im.cols;
  std::fill(out + first, out + last + 1, Cell{ch, attr});
}

// Writes a title or bottom text into row r: n characters from the start the flags choose.
void drawTitleText(const Image& im, const WindowRecord& w, const Rect& clip, int r,
                   const char* text, int b, bool alignLeft, bool alignRight, int attr) {
  if (text == nullptr || text[0] == '\0') return;
  if (r < clip.top || r > clip.bottom) return;
  int n = static_cast<int>(std::strlen(text));
  const int width = w.right - w.left + 1 - 2 * b;
  int start;
  if (width <= n) {
    n = std::max(width, 0);
    start = w.left + b;
  } else {
    start = w.left + b + (width - n) / 2;
  }
  if (alignLeft) {
    start = w.left + b;
  } else if (alignRight) {
    start = w.right - b - n + 1;
  }
  // The characters inside clip's columns, written in one run.
  const int first = std::max(start, clip.left);
  const int last = std::min(start + n - 1, clip.right);
  Cell* out = im.cells + static_cast<std::ptrdiff_t>(r) * im.cols;
  for (int c = first; c <= last; ++c) {
    out[c].ch = static_cast<uint8_t>(text[c - start]);
    if (attr >= 0) out[c].attr = static_cast<uint8_t>(attr);
  }
}

// The whole frame with its titles, as far as it lies inside clip (cells outside the rectangle
// being composed belong to other windows' composition).
void drawFrame(WindowId id, const Rect& clip) {
  const WindowRecord& w = g_win.windowTable[id];
  const FrameString f = frameOf(id);
  if (f == nullptr) return;
  const Image im = image();
  const bool active = id == g_win.currentWindow;
  const auto a = static_cast<uint8_t>((active ? w.frameAttrActive : w.frameAttrInactive) & 0xFF);
  const int t = active ? w.titleAttrActive : w.titleAttrInactive;
  const auto ch = [&](int i) { return static_cast<uint8_t>(f[i]); };
  putCell(im, clip, w.top, w.left, ch(0), a);
  putCell(im, clip, w.top, w.right, ch(2), a);
  putCell(im, clip, w.bottom, w.left, ch(6), a);
  putCell(im, clip, w.bottom, w.right, ch(4), a);
  fillRow(im, clip, w.top, w.left + 1, w.right - 1, ch(1), a);
  fillRow(im, clip, w.bottom, w.left + 1, w.right - 1, ch(5), a);
  const bool leftSide = w.left >= clip.left && w.left <= clip.right;
  const bool rightSide = w.right >= clip.left && w.right <= clip.right;
  if (leftSide || rightSide) {
    const int first = std::max<int>(w.top + 1, clip.top);
    const int last = std::min<int>(w.bottom - 1, clip.bottom);
    for (int r = first; r <= last; ++r) {
      Cell* row = im.cells + static_cast<std::ptrdiff_t>(r) * im.cols;
      if (leftSide) row[w.left] = Cell{ch(7), a};
      if (rightSide) row[w.right] = Cell{ch(3), a};
    }
  }
  drawTitleText(im, w, clip, w.top, w.title, 1, (w.flags & WF_TITLE_LEFT) != 0, false, t & 0xFF);
  drawTitleText(im, w, clip, w.bottom, w.bottomText, 1, (w.flags & WF_BOTTOM_LEFT) != 0,
                (w.flags & WF_BOTTOM_RIGHT) != 0, -1);
}

void composeRect(WindowId from, Rect r);

// Composes window id over rectangle r of the screen image.
void composeWindow(WindowId id, Rect r) {
  r = clipToScreen(r);
  if (r.empty()) return;
  WindowRecord& w = g_win.windowTable[id];
  const int b = detail::border(id);
  // A window larger than its buffer plus the present border (it lost its frame on becoming
  // current) is cut to that size for good; the freed strips show what lies beneath.
  const int maxRight = w.left + w.bufCols + 2 * b - 1;
  const int maxBottom = w.top + w.bufRows + 2 * b - 1;
  bool trimmed = false;
  Rect strips[2];
  if (w.right > maxRight || w.bottom > maxBottom) {
    w.right = static_cast<int16_t>(std::min<int>(w.right, maxRight));
    w.bottom = static_cast<int16_t>(std::min<int>(w.bottom, maxBottom));
    strips[0] = Rect{w.bottom + 1, w.left, w.bottom + 2, w.right + 2};
    strips[1] = Rect{w.top, w.right + 1, w.bottom, w.right + 2};
    composeRect(0, strips[0]);
    composeRect(0, strips[1]);
    trimmed = true;
  }
  Rect in = detail::intersect(Rect{w.top, w.left, w.bottom, w.right}, r);
  if (!in.empty()) {
    if (b == 1) {
      const bool touchTop = in.top == w.top, touchBottom = in.bottom == w.bottom;
      const bool touchLeft = in.left == w.left, touchRight = in.right == w.right;
      if (touchTop || touchBottom || touchLeft || touchRight) {
        drawFrame(id, in);
        in.top += touchTop;
        in.bottom -= touchBottom;
        in.left += touchLeft;
        in.right -= touchRight;
      }
    }
  }
  // Inside the frame; nothing where a window cut to its buffer has less room than its frame.
  if (!in.empty()) {
    const Cell blank{static_cast<uint8_t>(w.fillChar & 0xFF), static_cast<uint8_t>(w.normalAttr)};
    // Row by row: blanks left of the buffer, the buffer's cells in one copy, blanks right of it.
    // The record's fields are read once: the image's cells could otherwise alias them.
    const int width = in.right - in.left + 1;
    const int firstCol = w.viewCol + (in.left - w.left - b);  // buffer column of in.left
    const int lead = std::clamp(-firstCol, 0, width);
    const int bufRows = w.bufRows;
    const int bufCols = w.bufCols;
    const int taken = std::clamp(bufCols - std::max(firstCol, 0), 0, width - lead);
    const int rowOffset = w.viewRow - w.top - b;  // buffer row of a screen row, less the row
    const Cell* const cells = w.cells.data();
    const Image im = image();
    for (int row = in.top; row <= in.bottom; ++row) {
      const int br = row + rowOffset;
      Cell* out = im.cells + static_cast<std::ptrdiff_t>(row) * im.cols + in.left;
      if (br < 0 || br >= bufRows) {
        std::fill(out, out + width, blank);
        continue;
      }
      std::fill(out, out + lead, blank);
      if (taken > 0) {
        const Cell* src = cells + (br * bufCols + firstCol + lead);
        std::copy(src, src + taken, out + lead);
      }
      std::fill(out + lead + taken, out + width, blank);
    }
  }
  if (trimmed) {
    for (const Rect& s : strips) flushRect(s.top, s.left, s.bottom, s.right);
  }
}

// Whether composing id cuts it to the size of its buffer (see composeWindow).
bool needsTrim(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  const int b = detail::border(id);
  return w.right > w.left + w.bufCols + 2 * b - 1 || w.bottom > w.top + w.bufRows + 2 * b - 1;
}

bool covers(const Rect& outer, const Rect& r) {
  return outer.top <= r.top && outer.left <= r.left && outer.bottom >= r.bottom &&
         outer.right >= r.right;
}

// Composes every shown window from `from` upwards that overlaps r. Each composed window writes
// every cell of r it covers, so a window that covers all of r hides those beneath it: they are
// skipped, unless composing one would cut it to size, which has effects beyond r.
void composeRect(WindowId from, Rect r) {
  r = clipToScreen(r);
  if (r.empty()) return;
  const int start = stackIndex(from);
  if (start < 0) return;
  int lowest = start;
  for (int i = g_win.stackCount; i > start; --i) {
    const WindowId id = g_win.stackOrder[i];
    if ((g_win.windowTable[id].flags & WF_SHOWN) && covers(detail::outerRect(id), r) &&
        !needsTrim(id)) {
      lowest = i;
      break;
    }
  }
  for (int i = start; i <= g_win.stackCount; ++i) {
    const WindowId id = g_win.stackOrder[i];
    const WindowRecord& w = g_win.windowTable[id];
    if (!(w.flags & WF_SHOWN) || !overlaps(detail::outerRect(id), r)) continue;
    if (i < lowest && !needsTrim(id)) continue;
    composeWindow(id, r);
  }
}

// Composes r from window `from` upwards except where it meets `done`, a rectangle just composed
// from a window at or below `from` with the stack as it is now. There every cell already shows
// the topmost shown window over it, which is what composing from `from` would write again, as
// long as `from` covers the cell: callers pass r within `from`'s own rectangle.
void composeRectOutside(WindowId from, Rect r, const Rect& done) {
  r = clipToScreen(r);
  const Rect in = detail::intersect(r, done);
  if (in.empty()) {
    composeRect(from, r);
    return;
  }
  composeRect(from, Rect{r.top, r.left, in.top - 1, r.right});
  composeRect(from, Rect{in.bottom + 1, r.left, r.bottom, r.right});
  composeRect(from, Rect{in.top, r.left, in.bottom, in.left - 1});
  composeRect(from, Rect{in.top, in.right + 1, in.bottom, r.right});
}

void flush(const Rect& r) {
  flushRect(r.top, r.left, r.bottom, r.right);
}

// Marks r for composeDeferred: per row, the columns from the first to the last marked.
void markChanged(Rect r) {
  r = clipToScreen(r);
  if (r.empty()) return;
  const auto rows = static_cast<std::size_t>(screenRows());
  if (g_win.markedFirst.size() != rows) {
    g_win.markedFirst.assign(rows, INT16_MAX);
    g_win.markedLast.assign(rows, -1);
  }
  for (int row = r.top; row <= r.bottom; ++row) {
    int16_t& first = g_win.markedFirst[static_cast<std::size_t>(row)];
    int16_t& last = g_win.markedLast[static_cast<std::size_t>(row)];
    first = static_cast<int16_t>(std::min<int>(first, r.left));
    last = static_cast<int16_t>(std::max<int>(last, r.right));
  }
  g_win.marked = true;
}

// Whether a change of the stack may be left to composeDeferred. Not where composing a window
// would cut it to size (see composeWindow), which must happen when it did before; nor unless
// the desktop is shown at the bottom: composing from the bottom then writes every cell, what
// lay there before does not show through. shownToo counts as shown, for a window about to be
// shown.
bool deferrable(WindowId shownToo) {
  if (!g_win.deferComposition || g_win.stackCount < 1 || g_win.stackOrder[1] != 0 ||
      !(g_win.windowTable[0].flags & WF_SHOWN))
    return false;
  // Only a window with a frame in one state only can come to need cutting.
  for (int i = 1; i <= g_win.stackCount; ++i) {
    const WindowId id = g_win.stackOrder[i];
    if ((id == shownToo || (g_win.windowTable[id].flags & WF_SHOWN)) &&
        hasFrameInOneStateOnly(id) && needsTrim(id))
      return false;
  }
  return true;
}

// Placement at creation; returns the rectangle to use.
Rect place(const Rect& wanted, uint16_t flags) {
  const VideoState& v = video();
  Rect r = wanted;
  bool applied = false;
  if (flags & (WF_CENTRE_H | WF_CENTRE_V)) {
    Rect c;
    c.top = (screenRows() + r.top - r.bottom) / 2;
    c.left = (screenCols() + r.left - r.right) / 2;
    c.bottom = c.top + (r.bottom - r.top);
    c.right = c.left + (r.right - r.left);
    if (c.top < v.minRow || c.left < v.minCol || c.bottom >= v.rowLimit || c.right >= v.colLimit) {
      return wanted;
    }
    if (flags & WF_CENTRE_H) {
      r.left = c.left;
      r.right = c.right;
    }
    if (flags & WF_CENTRE_V) {
      r.top = c.top;
      r.bottom = c.bottom;
    }
    applied = true;
  }
  if (flags & WF_TO_TOP) r.top -= 5000, r.bottom -= 5000, applied = true;
  if (flags & WF_TO_BOTTOM) r.top += 5000, r.bottom += 5000, applied = true;
  if (flags & WF_TO_LEFT) r.left -= 5000, r.right -= 5000, applied = true;
  if (flags & WF_TO_RIGHT) r.left += 5000, r.right += 5000, applied = true;
  if (!(flags & WF_FIT) && !applied) return r;
  if (r.top < v.minRow) r.bottom += v.minRow - r.top, r.top = v.minRow;
  if (r.left < v.minCol) r.right += v.minCol - r.left, r.left = v.minCol;
  if (r.bottom >= v.rowLimit) r.top -= r.bottom - (v.rowLimit - 1), r.bottom = v.rowLimit - 1;
  if (r.right >= v.colLimit) r.left -= r.right - (v.colLimit - 1), r.right = v.colLimit - 1;
  if (r.top < v.minRow || r.left < v.minCol || r.bottom < r.top || r.right < r.left) {
    return wanted;
  }
  return r;
}

// The four frame lines of a window, copied to the display.
void flushFrameLines(WindowId id) {
  const Rect o = detail::outerRect(id);
  flush(Rect{o.top, o.left, o.top, o.right});
  flush(Rect{o.bottom, o.left, o.bottom, o.right});
  flush(Rect{o.top, o.left, o.bottom, o.left});
  flush(Rect{o.top, o.right, o.bottom, o.right});
}

bool viewMoved(WindowId id, int row, int col) {
  const WindowRecord& w = g_win.windowTable[id];
  return w.viewRow != row || w.viewCol != col;
}
}  // namespace

namespace detail {

int16_t checkId(WindowId id) {
  if (id < 0 || id > g_win.maxWindowId || id >= static_cast<int>(g_win.windowTable.size())) {
    return WE_BAD_ID;
  }
  if (!(g_win.windowTable[id].flags & WF_IN_USE)) return WE_NOT_IN_USE;
  return 0;
}

WindowRecord& record(WindowId id) {
  return g_win.windowTable[id];
}

int border(WindowId id) {
  return frameOf(id) != nullptr ? 1 : 0;
}

int visibleRows(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  return w.bottom - w.top + 1 - 2 * border(id);
}

int visibleCols(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  return w.right - w.left + 1 - 2 * border(id);
}

bool isShown(WindowId id) {
  return (g_win.windowTable[id].flags & WF_SHOWN) != 0;
}

bool applyViewRule(WindowId id) {
  WindowRecord& w = g_win.windowTable[id];
  const int vr = visibleRows(id);
  const int vc = visibleCols(id);
  bool moved = false;
  if (w.cursorRow < w.viewRow) w.viewRow = w.cursorRow, moved = true;
  if (w.cursorRow >= w.viewRow + vr)
    w.viewRow = static_cast<int16_t>(w.cursorRow - vr + 1), moved = true;
  if (w.cursorCol < w.viewCol) w.viewCol = w.cursorCol, moved = true;
  if (w.cursorCol >= w.viewCol + vc)
    w.viewCol = static_cast<int16_t>(w.cursorCol - vc + 1), moved = true;
  if (w.viewRow > w.bufRows - vr) w.viewRow = static_cast<int16_t>(w.bufRows - vr);
  if (w.viewCol > w.bufCols - vc) w.viewCol = static_cast<int16_t>(w.bufCols - vc);
  if (w.viewRow < 0) w.viewRow = 0;
  if (w.viewCol < 0) w.viewCol = 0;
  return moved;
}

uint8_t resolveAttr(WindowId id, int16_t attr) {
  WindowRecord& w = g_win.windowTable[id];
  int16_t a = attr;
  if (attr == ATTR_NORMAL)
    a = w.normalAttr;
  else if (attr == ATTR_CURRENT)
    a = w.currentAttr;
  a = static_cast<int16_t>(a & 0xFF);
  w.currentAttr = a;
  return static_cast<uint8_t>(a);
}

int screenRowOf(WindowId id, int bufRow) {
  const WindowRecord& w = g_win.windowTable[id];
  return w.top + border(id) + bufRow - w.viewRow;
}

int screenColOf(WindowId id, int bufCol) {
  const WindowRecord& w = g_win.windowTable[id];
  return w.left + border(id) + bufCol - w.viewCol;
}

Rect innerRect(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  const int b = border(id);
  return Rect{w.top + b, w.left + b, w.bottom - b, w.right - b};
}

Rect outerRect(WindowId id) {
  const WindowRecord& w = g_win.windowTable[id];
  return Rect{w.top, w.left, w.bottom, w.right};
}

Rect intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}

void redrawRect(WindowId id, Rect r) {
  r = clipToScreen(r);
  if (r.empty()) return;
  composeRect(id, r);
  flush(r);
}

}  // namespace detail

WindowTables& windowTables() {
  return g_win;
}
void resetWindowTables() {
  g_win = WindowTables{};
}

WindowRecord* windowRecord(WindowId id) {
  return detail::checkId(id) == 0 ? &g_win.windowTable[id] : nullptr;
}

WindowId createWindow(WindowSpec spec) {
  if (!g_win.started) return WE_NO_MEMORY;
  if (spec.minRows < 0 || spec.minCols < 0) return WE_SIZE;
  const Rect r = place(Rect{spec.top, spec.left, spec.bottom, spec.right}, spec.flags);
  const int b = spec.frameInactive != nullptr ? 1 : 0;
  const VideoState& v = video();
  if (!(r.top >= v.minRow && r.left >= v.minCol && r.bottom < v.rowLimit && r.right < v.colLimit &&
        r.bottom - r.top >= 2 * b && r.right - r.left >= 2 * b)) {
    return WE_POSITION;
  }
  if (g_win.stackCount >= g_win.maxWindowId) return WE_TABLE_FULL;
  WindowId id = -1;
  for (int i = 0; i <= g_win.maxWindowId; ++i) {
    if (!(g_win.windowTable[i].flags & WF_IN_USE)) {
      id = static_cast<WindowId>(i);
      break;
    }
  }
  if (id < 0) return WE_TABLE_FULL;
  WindowRecord w;
  w.flags = static_cast<uint16_t>(spec.flags | WF_IN_USE);
  w.top = static_cast<int16_t>(r.top);
  w.left = static_cast<int16_t>(r.left);
  w.bottom = static_cast<int16_t>(r.bottom);
  w.right = static_cast<int16_t>(r.right);
  w.title = spec.title;
  w.bottomText = spec.bottomText;
  w.frameInactive = spec.frameInactive;
  w.frameActive = spec.frameActive;
  w.fillChar = spec.fillChar;
  w.normalAttr = spec.normalAttr;
  w.currentAttr = spec.normalAttr;
  w.frameAttrInactive = spec.frameAttrInactive;
  w.titleAttrInactive = spec.titleAttrInactive;
  w.frameAttrActive = spec.frameAttrActive;
  w.titleAttrActive = spec.titleAttrActive;
  w.bufCols = static_cast<int16_t>(std::max<int>(r.right - r.left + 1 - 2 * b, spec.minCols));
  w.bufRows = static_cast<int16_t>(std::max<int>(r.bottom - r.top + 1 - 2 * b, spec.minRows));
  w.leftMargin = 0;
  w.rightMargin = static_cast<int16_t>(w.bufCols - 1);
  try {
    w.cells.assign(static_cast<std::size_t>(w.bufRows) * static_cast<std::size_t>(w.bufCols),
                   Cell{static_cast<uint8_t>(spec.fillChar & 0xFF),
                        static_cast<uint8_t>(spec.normalAttr & 0xFF)});
  } catch (const std::bad_alloc&) {
    return WE_NO_MEMORY;
  } catch (const std::length_error&) {
    return WE_NO_MEMORY;
  }
  // The buffer is blank; WF_SHOWN takes effect through activation below.
  w.flags &= static_cast<uint16_t>(~WF_SHOWN);
  g_win.windowTable[id] = std::move(w);
  g_win.stackOrder[++g_win.stackCount] = id;
  if (spec.flags & WF_SHOWN) {
    activateWindow(id);
  } else if (g_win.currentWindow > 0 && detail::checkId(g_win.currentWindow) == 0) {
    placeBeneath(id, g_win.currentWindow);
  }
  if (id == g_win.currentWindow) updateCursor();
  return id;
}

WindowId createWindowFromSpec(const WindowSpec* spec) {
  if (spec == nullptr) return WE_POSITION;
  return createWindow(*spec);
}

int16_t getWindowSpec(WindowId id, WindowSpec* spec) {
  if (const int16_t e = detail::checkId(id)) return e;
  if (spec == nullptr) return 0;
  const WindowRecord& w = g_win.windowTable[id];
  spec->flags = w.flags;
  spec->top = w.top;
  spec->left = w.left;
  spec->bottom = w.bottom;
  spec->right = w.right;
  spec->title = w.title;
  spec->bottomText = w.bottomText;
  spec->frameInactive = w.frameInactive;
  spec->frameActive = w.frameActive;
  spec->fillChar = w.fillChar;
  spec->normalAttr = w.normalAttr;
  spec->frameAttrInactive = w.frameAttrInactive;
  spec->titleAttrInactive = w.titleAttrInactive;
  spec->frameAttrActive = w.frameAttrActive;
  spec->titleAttrActive = w.titleAttrActive;
  spec->minRows = w.bufRows;
  spec->minCols = w.bufCols;
  return 0;
}

int16_t closeWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  hideWindow(id);
  WindowRecord& w = g_win.windowTable[id];
  w.flags = 0;
  removeFromStack(id);
  w.cells.clear();
  w.cells.shrink_to_fit();
  if (g_win.currentWindow == id) {
    // Only when it was current but marked hidden: the topmost shown window takes over.
    g_win.currentWindow = topmostShown();
    if (g_win.currentWindow > 0) raise(g_win.currentWindow);
  }
  updateCursor();
  return 0;
}

int16_t activateWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  raise(id);
  const WindowId p = g_win.currentWindow;
  g_win.currentWindow = id;
  const bool hadPrevious = p != id && detail::checkId(p) == 0 && detail::isShown(p);
  WindowRecord& w = g_win.windowTable[id];
  if (deferrable(id)) {
    // p changed its frame (and with a frame in one state only, where its buffer lies); id is
    // on top.
    w.flags |= WF_SHOWN;
    detail::applyViewRule(id);
    if (hadPrevious) markChanged(detail::outerRect(p));
    markChanged(detail::outerRect(id));
    updateCursor();
    return 0;
  }
  composeDeferred();
  if (hadPrevious && id != 0) {
    // id is on top: composing p's rectangle from p upwards draws id where the two meet, so
    // only the rest of id's rectangle is composed after it.
    w.flags |= WF_SHOWN;
    detail::applyViewRule(id);
    composeRect(p, detail::outerRect(p));
    composeRectOutside(id, detail::outerRect(id), clipToScreen(detail::outerRect(p)));
  } else {
    if (hadPrevious) composeRect(p, detail::outerRect(p));
    w.flags |= WF_SHOWN;
    detail::applyViewRule(id);
    // id is on top, so this composes it alone; only the desktop keeps windows above it.
    composeRect(id, detail::outerRect(id));
  }
  if (hadPrevious) {
    if (hasFrameInOneStateOnly(p)) {
      flush(detail::outerRect(p));
    } else {
      flushFrameLines(p);
    }
  }
  flush(detail::outerRect(id));
  updateCursor();
  return 0;
}

int16_t raiseWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  if (!detail::isShown(id)) return WE_NOT_SHOWN;
  raise(id);
  if (deferrable(-1)) {
    markChanged(detail::outerRect(id));
  } else {
    composeDeferred();
    composeRect(id, detail::outerRect(id));
    flush(detail::outerRect(id));
  }
  updateCursor();
  return 0;
}

int16_t showWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  if (detail::isShown(id)) return WE_SHOWN;
  if (g_win.currentWindow <= 0) return activateWindow(id);
  g_win.windowTable[id].flags |= WF_SHOWN;
  return redrawWindow(id);
}

int16_t hideWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  if (!detail::isShown(id)) return WE_NOT_SHOWN;
  g_win.windowTable[id].flags &= static_cast<uint16_t>(~WF_SHOWN);
  const bool wasCurrent = id == g_win.currentWindow;
  if (wasCurrent) {
    g_win.currentWindow = topmostShown();
    if (g_win.currentWindow > 0) raise(g_win.currentWindow);
    if (g_win.currentWindow >= 0) detail::applyViewRule(g_win.currentWindow);
  }
  const Rect hidden = detail::outerRect(id);
  if (deferrable(-1)) {
    // The window that became current changed its frame, place and perhaps its view.
    markChanged(hidden);
    if (wasCurrent && g_win.currentWindow >= 0) markChanged(detail::outerRect(g_win.currentWindow));
    updateCursor();
    return 0;
  }
  composeDeferred();
  composeRect(0, hidden);
  if (const WindowId c = g_win.currentWindow; c >= 0) {
    // The hidden rectangle was composed from the bottom with c current already; where c lies
    // over it, its cells are final.
    const int bottom = stackIndex(0);
    if (bottom >= 0 && bottom <= stackIndex(c)) {
      composeRectOutside(c, detail::outerRect(c), clipToScreen(hidden));
    } else {
      composeRect(c, detail::outerRect(c));
    }
    flush(detail::outerRect(c));
  }
  flush(hidden);
  updateCursor();
  return 0;
}

int16_t markWindowShown(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  // The window's look changes without a composition: what is marked is composed as it was.
  composeDeferred();
  if (detail::isShown(id)) return WE_SHOWN;
  g_win.windowTable[id].flags |= WF_SHOWN;
  return 0;
}

int16_t markWindowHidden(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  // The window's look changes without a composition: what is marked is composed as it was.
  composeDeferred();
  if (!detail::isShown(id)) return WE_NOT_SHOWN;
  g_win.windowTable[id].flags &= static_cast<uint16_t>(~WF_SHOWN);
  return 0;
}

int16_t isWindowInUse(WindowId id) {
  return detail::checkId(id) == 0 ? 1 : 0;
}

int16_t isWindowShown(WindowId id) {
  return detail::checkId(id) == 0 && detail::isShown(id) ? 1 : 0;
}

int16_t getInnerSize(WindowId id, int16_t& rows, int16_t& cols) {
  if (const int16_t e = detail::checkId(id)) return e;
  rows = static_cast<int16_t>(detail::visibleRows(id));
  cols = static_cast<int16_t>(detail::visibleCols(id));
  return 0;
}

int16_t getViewOrigin(WindowId id, int16_t& row, int16_t& col) {
  if (const int16_t e = detail::checkId(id)) return e;
  row = g_win.windowTable[id].viewRow;
  col = g_win.windowTable[id].viewCol;
  return 0;
}

int16_t getWindowCursor(WindowId id, int16_t& row, int16_t& col) {
  if (const int16_t e = detail::checkId(id)) return e;
  row = g_win.windowTable[id].cursorRow;
  col = g_win.windowTable[id].cursorCol;
  return 0;
}

int16_t getWindowTitles(WindowId id, const char*& title, const char*& bottomText) {
  if (const int16_t e = detail::checkId(id)) return e;
  title = g_win.windowTable[id].title;
  bottomText = g_win.windowTable[id].bottomText;
  return 0;
}

int16_t isCellVisible(WindowId id, int16_t row, int16_t col) {
  if (detail::checkId(id) != 0) return 0;
  const WindowRecord& w = g_win.windowTable[id];
  return row >= w.viewRow && row < w.viewRow + detail::visibleRows(id) && col >= w.viewCol &&
                 col < w.viewCol + detail::visibleCols(id)
             ? 1
             : 0;
}

int16_t setWindowCursor(WindowId id, int16_t row, int16_t col) {
  if (const int16_t e = detail::checkId(id)) return e;
  WindowRecord& w = g_win.windowTable[id];
  if (row < 0 || row >= w.bufRows || col < 0 || col >= w.bufCols) return WE_POSITION;
  const int16_t vr = w.viewRow, vc = w.viewCol;
  w.cursorRow = row;
  w.cursorCol = col;
  detail::applyViewRule(id);
  if (viewMoved(id, vr, vc) && detail::isShown(id)) redrawWindow(id);
  if (id == g_win.currentWindow) updateCursor();
  return 0;
}

int16_t setViewOrigin(WindowId id, int16_t row, int16_t col) {
  if (const int16_t e = detail::checkId(id)) return e;
  WindowRecord& w = g_win.windowTable[id];
  w.viewRow = row;
  w.viewCol = col;
  detail::applyViewRule(id);
  if (detail::isShown(id)) redrawWindow(id);
  if (id == g_win.currentWindow) updateCursor();
  return 0;
}

int16_t setWindowTitle(WindowId id, const char* title) {
  if (const int16_t e = detail::checkId(id)) return e;
  WindowRecord& w = g_win.windowTable[id];
  w.title = title;
  if (detail::isShown(id)) detail::redrawRect(id, Rect{w.top, w.left, w.top, w.right});
  return 0;
}

int16_t setBottomText(WindowId id, const char* text) {
  if (const int16_t e = detail::checkId(id)) return e;
  WindowRecord& w = g_win.windowTable[id];
  w.bottomText = text;
  if (detail::isShown(id)) detail::redrawRect(id, Rect{w.bottom, w.left, w.bottom, w.right});
  return 0;
}

int16_t redrawWindow(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  if (!detail::isShown(id)) return 0;
  detail::redrawRect(id, detail::outerRect(id));
  return 0;
}

int16_t drawWindowOnly(WindowId id) {
  if (const int16_t e = detail::checkId(id)) return e;
  composeDeferred();  // drawn over what is composed, as without deferring
  const Rect r = detail::outerRect(id);
  composeWindow(id, r);
  flush(r);
  return 0;
}

void setDeferredComposition(bool on) {
  if (!on) composeDeferred();
  g_win.deferComposition = on;
}

void composeDeferred() {
  if (!g_win.marked) return;
  g_win.marked = false;
  // Rows marked alike are composed as one rectangle.
  const int rows = static_cast<int>(g_win.markedFirst.size());
  for (int top = 0; top < rows;) {
    const int16_t first = g_win.markedFirst[static_cast<std::size_t>(top)];
    const int16_t last = g_win.markedLast[static_cast<std::size_t>(top)];
    int bottom = top;
    while (bottom + 1 < rows && g_win.markedFirst[static_cast<std::size_t>(bottom + 1)] == first &&
           g_win.markedLast[static_cast<std::size_t>(bottom + 1)] == last)
      ++bottom;
    if (first <= last) {
      const Rect r{top, first, bottom, last};
      composeRect(0, r);
      flush(r);
    }
    for (int row = top; row <= bottom; ++row) {
      g_win.markedFirst[static_cast<std::size_t>(row)] = INT16_MAX;
      g_win.markedLast[static_cast<std::size_t>(row)] = -1;
    }
    top = bottom + 1;
  }
}

void updateCursor() {
  const WindowId id = g_win.currentWindow;
  if (detail::checkId(id) != 0) return;
  const WindowRecord& w = g_win.windowTable[id];
  if (w.flags & WF_HIDE_CURSOR) {
    placeCursor(platform::kHiddenCursor, platform::kHiddenCursor);
    return;
  }
  const int r = detail::screenRowOf(id, w.cursorRow);
  const int c = detail::screenColOf(id, w.cursorCol);
  // A position off the screen (the cursor left outside the view) hides the cursor.
  if (r < 0 || r >= screenRows() || c < 0 || c >= screenCols()) {
    placeCursor(platform::kHiddenCursor, platform::kHiddenCursor);
    return;
  }
  placeCursor(r, c);
}

}  // namespace tevor::screen
