// Video and keyboard access: the lowest toolkit layer. It keeps the video state, the placement
// limits and the screen image, copies rectangles of the image to the display, shapes the cursor,
// beeps and reads keys, all through the platform's Display and Keyboard.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console.hpp"
#include "platform/keys.hpp"

namespace tevor::screen {

using platform::Cell;
using platform::KeyCode;  // ASCII 1-255, or 256 + the PC scan code

// What detectVideo found. The adapter fields are kept for callers that read them; on a terminal
// they only record what the display reports.
struct VideoInfo {
  uint16_t screenRows = 0;  // text rows, at least 25
  uint16_t screenCols = 0;  // text columns
  uint16_t videoSegment = 0xB800;
  uint16_t crtStatusPort = 0x3DA;
  uint8_t colourDisplay = 1;  // 0: monochrome, the application then uses its "mono" colours
  uint8_t waitRetrace = 1;
  uint8_t egaPresent = 0;
  uint8_t vgaPresent = 0;
  uint8_t directVideo = 1;  // 1: rectangles go to the display in row runs
};

// The video layer's state: one instance, reset by resetVideo for tests.
struct VideoState {
  VideoInfo info;
  // Placement limits: a window's rows lie in minRow <= row < rowLimit, columns likewise.
  int16_t minRow = 0;
  int16_t rowLimit = 0;
  int16_t minCol = 0;
  int16_t colLimit = 0;
  // Cursor shapes in the BIOS form (start scan line high byte, end scan line low byte).
  uint16_t cursorShape = 0;
  uint16_t previousShape = 0;
  uint16_t originalShape = 0;
  uint8_t beepEnabled = 1;
  // The composed screen: screenRows x screenCols cells, row-major; owned by the window layer.
  std::vector<Cell> screenImage;
};

VideoState& video();
void resetVideo();

// Fills VideoInfo and the placement limits from the installed display.
void detectVideo();

// Low-level cell access. Positions outside the screen are clipped, never written.
void writeCellsDirect(int row, int col, const Cell* cells, int count);
void writeCellBios(int row, int col, uint8_t character, uint8_t attribute);
void readCellsDirect(int row, int col, Cell* dest, int count);

// Copies the inclusive rectangle of the screen image to the display (clipped to the screen).
void flushRect(int top, int left, int bottom, int right);

// (99, 99) hides the cursor.
void placeCursor(int row, int col);
// -1 re-selects previousShape, -2 originalShape; any other value saves the shape in force as
// previousShape and selects the given one.
void setCursorShape(int shape);
void beep();

// Composes what window changes left (see composeDeferred) and syncs the display; every key
// wait below does it first.
void syncDisplay();
// 1 if a key is waiting (it stays waiting), else 0.
int16_t biosKeyReady();
// Waits for and removes one key.
KeyCode biosReadKey();
// The keyboard status word in the PC layout (platform::kStatusAlt, kStatusInsert, ...).
uint16_t biosKeyStatus();
// Waits at most timeoutMs (or less) for a keyboard key; biosKeyReady() then tells.
void waitForKeyboard(int timeoutMs);

}  // namespace tevor::screen
