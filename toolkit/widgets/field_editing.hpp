// The editing rules of a one-line field of N characters shown through V columns, on the
// caller's blank-padded buffer. The line editor feeds keys to it and redraws what changed.
#pragma once

#include <cstdint>

namespace tevor::widgets {

struct FieldEditing {
  char* buffer = nullptr;  // N characters and a terminator, blank-padded
  int length = 0;          // N
  int visible = 0;         // V, 1 <= V <= N
  int first = 0;           // buffer index shown in the field's first column
  int offset = 0;          // cursor column inside the visible part, 0..V-1

  int cursor() const { return first + offset; }

  void home();
  void end();  // one past the last non-blank character
  void left();
  void right();
  void wordLeft();
  void wordRight();
  // Backspace: moves left (keeping one character visible while scrolled) and deletes there,
  // except on a non-blank last position, which it deletes in place. readOnly only moves.
  void backspace(bool readOnly);
  void deleteAtCursor();
  void clear();
  // Stores c at the cursor (after shifting right in insert mode) and advances; returns true
  // when the cursor was on the last position and stays there.
  bool type(uint8_t c, bool insert);
  // Brings buffer index into view with the least scrolling and puts the cursor on it.
  void showIndex(int index);
};

}  // namespace tevor::widgets
