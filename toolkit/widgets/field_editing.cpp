// Cursor movement, deletion and typing inside a scrolled one-line field.
#include "toolkit/widgets/field_editing.hpp"

#include <cstring>

#include "toolkit/widgets/line_editor.hpp"

namespace tevor::widgets {

void FieldEditing::home() {
  first = offset = 0;
}

void FieldEditing::end() {
  int p = length - 1;
  while (p > 0 && buffer[p] == ' ') --p;
  if (p < length - 1) ++p;
  if (p >= visible) {
    first = p - visible + 1;
    offset = visible - 1;
  } else {
    first = 0;
    offset = p;
  }
}

void FieldEditing::left() {
  if (offset > 0) {
    --offset;
  } else if (first > 0) {
    --first;
  }
}

void FieldEditing::right() {
  if (offset < visible - 1) {
    ++offset;
  } else if (first < length - visible) {
    ++first;
  }
}

void FieldEditing::showIndex(int index) {
  if (index < 0) index = 0;
  if (index > length - 1) index = length - 1;
  if (index < first) {
    first = index;
    offset = 0;
  } else if (index < first + visible) {
    offset = index - first;
  } else {
    first = index - visible + 1;
    offset = visible - 1;
  }
}

void FieldEditing::wordLeft() {
  int i = cursor() > 0 ? cursor() - 1 : 0;
  while (i > 0 && buffer[i] == ' ') --i;
  while (i > 0 && buffer[i] != ' ') --i;
  if (!(i == 0 && buffer[0] != ' ')) ++i;
  showIndex(i);
}

void FieldEditing::wordRight() {
  int i = cursor() < length - 1 ? cursor() + 1 : cursor();
  while (i < length && buffer[i] != ' ') ++i;
  while (i < length && buffer[i] == ' ') ++i;
  if (i >= length) i = length - 1;
  showIndex(i);
}

void FieldEditing::deleteAtCursor() {
  const int c = cursor();
  std::memmove(buffer + c, buffer + c + 1, static_cast<std::size_t>(length - 1 - c));
  buffer[length - 1] = ' ';
}

void FieldEditing::backspace(bool readOnly) {
  if (cursor() == length - 1 && buffer[length - 1] != ' ') {
    if (!readOnly) deleteAtCursor();
    return;
  }
  if (offset > 1) {
    --offset;
  } else if (first > 0) {
    --first;
  } else if (offset == 1) {
    offset = 0;
  }
  if (!readOnly) deleteAtCursor();
}

void FieldEditing::clear() {
  std::memset(buffer, ' ', static_cast<std::size_t>(length));
  first = offset = 0;
}

bool FieldEditing::type(uint8_t c, bool insert) {
  const int at = cursor();
  if (insert && at < length - 1) {
    std::memmove(buffer + at + 1, buffer + at, static_cast<std::size_t>(length - 1 - at));
  }
  buffer[at] = static_cast<char>(c);
  if (offset < visible - 1) {
    ++offset;
  } else if (first < length - visible) {
    ++first;
  } else {
    return true;
  }
  return false;
}

char* trimRight(char* text) {
  int end = static_cast<int>(std::strlen(text));
  while (end > 0 && text[end - 1] == ' ') --end;
  text[end] = '\0';
  return text;
}

void blankText(char* buffer, int n) {
  if (n > 0) std::memset(buffer, ' ', static_cast<std::size_t>(n));
  buffer[n < 0 ? 0 : n] = '\0';
}

}  // namespace tevor::widgets
