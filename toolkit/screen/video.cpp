// Video and keyboard access on the platform's Display and Keyboard. The PC adapter probing
// becomes reading what the display reports; row runs of the screen image go to flushRect.
#include "toolkit/screen/video.hpp"

#include <algorithm>

#include "toolkit/screen/windows.hpp"

namespace tevor::screen {

namespace {
VideoState g_video;

platform::Display* display() {
  return platform::console().display;
}
platform::Keyboard* keyboard() {
  return platform::console().keyboard;
}

int rows() {
  return g_video.info.screenRows;
}
int cols() {
  return g_video.info.screenCols;
}

// Sends cells of an image laid out rows() x cols() to the display, which may have changed its
// size since detectVideo (a resized terminal): then only the common part is sent.
void sendToDisplay(const Cell* image, int top, int left, int bottom, int right) {
  platform::Display* d = display();
  if (!d) return;
  const int dr = d->rows();
  const int dc = d->cols();
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min({bottom, rows() - 1, dr - 1});
  right = std::min({right, cols() - 1, dc - 1});
  if (top > bottom || left > right) return;
  if (dr == rows() && dc == cols()) {
    d->flushRect(image, top, left, bottom, right);
    return;
  }
  std::vector<Cell> copy(static_cast<std::size_t>(dr * dc));
  for (int r = top; r <= bottom; ++r) {
    std::copy_n(image + r * cols() + left, right - left + 1, copy.begin() + r * dc + left);
  }
  d->flushRect(copy.data(), top, left, bottom, right);
}
}  // namespace

VideoState& video() {
  return g_video;
}
void resetVideo() {
  g_video = VideoState{};
}

void detectVideo() {
  VideoInfo& v = g_video.info;
  platform::Display* d = display();
  const int r = d ? d->rows() : 25;
  const int c = d ? d->cols() : 80;
  v.screenRows = static_cast<uint16_t>(std::max(r, 25));
  v.screenCols = static_cast<uint16_t>(std::max(c, 1));
  v.crtStatusPort = 0x3DA;
  v.colourDisplay = (d == nullptr || d->colourDisplay()) ? 1 : 0;
  // A terminal needs no retrace waits; the video memory segment is recorded as a PC would
  // have it for the kind of display.
  v.waitRetrace = 0;
  v.vgaPresent = 1;
  v.egaPresent = 0;
  v.videoSegment = v.colourDisplay ? 0xB800 : 0xB000;
  v.directVideo = 1;
  g_video.minRow = 0;
  g_video.minCol = 0;
  g_video.rowLimit = static_cast<int16_t>(v.screenRows);
  g_video.colLimit = static_cast<int16_t>(v.screenCols);
}

void writeCellsDirect(int row, int col, const Cell* cells, int count) {
  if (count <= 0 || row < 0 || row >= rows()) return;
  composeDeferred();  // written over what the windows show, as without deferring
  // The display takes cells in the layout of a whole screen and reads only the run sent, so
  // the run is placed into a scratch image of that layout.
  static std::vector<Cell> scratch;
  scratch.resize(static_cast<std::size_t>(rows() * cols()));
  const int first = std::max(col, 0);
  const int last = std::min(col + count - 1, cols() - 1);
  for (int c = first; c <= last; ++c)
    scratch[static_cast<std::size_t>(row * cols() + c)] = cells[c - col];
  sendToDisplay(scratch.data(), row, first, row, last);
}

void writeCellBios(int row, int col, uint8_t character, uint8_t attribute) {
  const Cell cell{character, attribute};
  writeCellsDirect(row, col, &cell, 1);
}

void readCellsDirect(int row, int col, Cell* dest, int count) {
  composeDeferred();
  platform::Display* d = display();
  for (int i = 0; i < count; ++i) dest[i] = Cell{' ', 7};
  if (!d || row < 0 || row >= d->rows() || col < 0 || col >= d->cols() || count <= 0) return;
  // The display reads within one row at a time.
  int done = 0;
  int r = row;
  int c = col;
  while (done < count && r < d->rows()) {
    const int n = std::min(count - done, d->cols() - c);
    d->readCells(r, c, dest + done, n);
    done += n;
    ++r;
    c = 0;
  }
}

void flushRect(int top, int left, int bottom, int right) {
  if (g_video.screenImage.size() < static_cast<std::size_t>(rows() * cols())) return;
  if (g_video.info.directVideo == 1) {
    sendToDisplay(g_video.screenImage.data(), top, left, bottom, right);
    return;
  }
  // Cell by cell, as through the video BIOS; then the cursor goes back where the active
  // window wants it.
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows() - 1);
  right = std::min(right, cols() - 1);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const Cell& cell = g_video.screenImage[static_cast<std::size_t>(r * cols() + c)];
      writeCellBios(r, c, cell.ch, cell.attr);
    }
  }
  if (top <= bottom && left <= right) updateCursor();
}

void placeCursor(int row, int col) {
  if (platform::Display* d = display()) d->placeCursor(row, col);
}

void setCursorShape(int shape) {
  uint16_t chosen;
  if (shape == -1) {
    chosen = g_video.previousShape;
  } else if (shape == -2) {
    chosen = g_video.originalShape;
  } else {
    g_video.previousShape = g_video.cursorShape;
    chosen = static_cast<uint16_t>(shape);
  }
  g_video.cursorShape = chosen;
  if (platform::Display* d = display()) d->setCursorShape(chosen);
}

void beep() {
  if (g_video.beepEnabled != 1) return;
  if (platform::Display* d = display()) d->beep();
}

// Every key wait shows the screen as it stands: what window changes left to compose first.
void syncDisplay() {
  composeDeferred();
  if (platform::Display* d = display()) d->sync();
}

int16_t biosKeyReady() {
  syncDisplay();
  platform::Keyboard* k = keyboard();
  return (k && k->keyReady()) ? 1 : 0;
}

KeyCode biosReadKey() {
  syncDisplay();
  platform::Keyboard* k = keyboard();
  return k ? k->readKey() : 27;
}

uint16_t biosKeyStatus() {
  platform::Keyboard* k = keyboard();
  return k ? k->statusWord() : 0;
}

void waitForKeyboard(int timeoutMs) {
  composeDeferred();  // the keyboard's wait syncs the display itself
  if (platform::Keyboard* k = keyboard()) k->waitForKey(timeoutMs);
}

}  // namespace tevor::screen
