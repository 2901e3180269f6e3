// The status line: a hidden-cursor window on the last row with statusDepth + 1 buffer rows;
// the cursor row is the text on top, and the one-row view always shows it.
#include "toolkit/screen/status_line.hpp"

#include "toolkit/screen/text_output.hpp"

namespace tevor::screen {

namespace {
StatusLine g_status;

WindowId createStatusWindow(int16_t attr) {
  VideoState& v = video();
  WindowSpec spec;
  spec.flags = WF_HIDE_CURSOR;
  spec.top = static_cast<int16_t>(v.info.screenRows - 1);
  spec.bottom = spec.top;
  spec.left = 0;
  spec.right = static_cast<int16_t>(v.info.screenCols - 1);
  spec.fillChar = ' ';
  spec.normalAttr = attr;
  spec.minRows = static_cast<int16_t>(g_status.statusDepth + 1);
  spec.minCols = static_cast<int16_t>(v.info.screenCols);
  // Ordinary windows keep off the last row; the status line alone may use it.
  const int16_t limit = v.rowLimit;
  v.rowLimit = static_cast<int16_t>(v.info.screenRows);
  const WindowId id = createWindow(spec);
  v.rowLimit = limit;
  return id;
}
}  // namespace

StatusLine& statusLine() {
  return g_status;
}
void resetStatusLine() {
  g_status = StatusLine{};
}

int16_t pushStatus(const char* text, int16_t attr) {
  if (g_status.statusWindow < 0 || !isWindowInUse(g_status.statusWindow)) {
    g_status.statusWindow = createStatusWindow(attr < 0 ? int16_t{0x17} : attr);
    if (g_status.statusWindow < 0) return 0;
  }
  const WindowId id = g_status.statusWindow;
  const WindowRecord* w = windowRecord(id);
  const int r = w->cursorRow;
  if (r >= g_status.statusDepth - 1) return 0;
  writeText(id, static_cast<int16_t>(r + 1), 0, w->bufCols, text, attr);
  setWindowCursor(id, static_cast<int16_t>(r + 1), 0);
  showWindow(id);
  return 1;
}

int16_t popStatus() {
  if (g_status.statusWindow < 0 || !isWindowInUse(g_status.statusWindow)) return 0;
  const WindowId id = g_status.statusWindow;
  const WindowRecord* w = windowRecord(id);
  setWindowCursor(id, static_cast<int16_t>(w->cursorRow - 1), 0);
  if (w->cursorRow <= 0) hideWindow(id);
  return 1;
}

}  // namespace tevor::screen
