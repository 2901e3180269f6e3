// Placeholder classes, the template check and the cursor, delete and typing rules, plain and
// right-aligned (characters come in from the right, as on a calculator).
#include "toolkit/widgets/template_editing.hpp"

#include <cstring>

namespace tevor::widgets {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isUpperPlaceholder(char p) {
  return p == 'A' || p == 'B' || p == 'C' || p == 'X';
}

}  // namespace

bool isPlaceholder(char c) {
  return c != '\0' && std::strchr("9087AaBbCcXx", c) != nullptr;
}

bool acceptsChar(char c, char placeholder) {
  const auto u = static_cast<unsigned char>(c);
  switch (placeholder) {
    case '9':
      return isDigit(c);
    case '0':
      return isDigit(c) || c == ' ';
    case '8':
      return isDigit(c) || c == ' ' || c == '+' || c == '-';
    case '7':
      return isDigit(c) || c == ' ' || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    case 'A':
    case 'a':
      return isLetter(c) || c == ' ';
    case 'B':
    case 'b':
      return isLetter(c) || isDigit(c) || c == ' ';
    case 'C':
    case 'c':
      return u >= 32 && u <= 126;
    case 'X':
    case 'x':
      return true;
    default:
      return false;
  }
}

int16_t firstPlaceholder(const char* tmpl) {
  const int n = static_cast<int>(std::strlen(tmpl));
  for (int i = 0; i < n; ++i) {
    if (isPlaceholder(tmpl[i])) return static_cast<int16_t>(i);
  }
  return static_cast<int16_t>(n);
}

int16_t lastPlaceholder(const char* tmpl) {
  for (int i = static_cast<int>(std::strlen(tmpl)) - 1; i >= 0; --i) {
    if (isPlaceholder(tmpl[i])) return static_cast<int16_t>(i);
  }
  return 0;
}

int16_t checkTemplate(const char* tmpl, const char* buffer) {
  bool ended = false;  // past the buffer's end every position reads as a blank
  for (int i = 0; tmpl[i] != '\0'; ++i) {
    if (!ended && buffer[i] == '\0') ended = true;
    const char c = ended ? ' ' : buffer[i];
    if (isPlaceholder(tmpl[i]) ? !acceptsChar(c, tmpl[i]) : c != tmpl[i]) {
      return static_cast<int16_t>(i);
    }
  }
  return -1;
}

bool TemplateEditing::moveTo(int p) {
  if (p < 0 || p >= length || !isPlaceholder(tmpl[p])) return false;
  pos = p;
  return true;
}

int TemplateEditing::previousPlaceholder(int p) const {
  for (int i = p - 1; i >= 0; --i) {
    if (isPlaceholder(tmpl[i])) return i;
  }
  return -1;
}

int TemplateEditing::nextPlaceholder(int p) const {
  for (int i = p + 1; i < length; ++i) {
    if (isPlaceholder(tmpl[i])) return i;
  }
  return -1;
}

int TemplateEditing::groupStart(int p) const {
  while (p > 0 && isPlaceholder(tmpl[p - 1])) --p;
  return p;
}

void TemplateEditing::home() {
  moveTo(firstPlaceholder(tmpl));
}
void TemplateEditing::end() {
  moveTo(lastPlaceholder(tmpl));
}
void TemplateEditing::left() {
  moveTo(previousPlaceholder(pos));
}
void TemplateEditing::right() {
  moveTo(nextPlaceholder(pos));
}

void TemplateEditing::wordLeft() {
  const int start = groupStart(pos);
  if (start != pos) {
    moveTo(start);
    return;
  }
  const int before = previousPlaceholder(pos);
  if (before >= 0) moveTo(groupStart(before));
}

void TemplateEditing::wordRight() {
  int i = pos;
  while (i < length && isPlaceholder(tmpl[i])) ++i;  // to the end of this group
  while (i < length && !isPlaceholder(tmpl[i])) ++i;
  moveTo(i);
}

void TemplateEditing::deleteAtCursor() {
  if (rightAlign) {
    // Every placeholder character before pos moves one placeholder to the right.
    int to = pos;
    for (int from = previousPlaceholder(to); from >= 0; from = previousPlaceholder(from)) {
      buffer[to] = buffer[from];
      to = from;
    }
    buffer[to] = ' ';
    return;
  }
  int i = pos;
  while (i + 1 < length && isPlaceholder(tmpl[i + 1])) {
    buffer[i] = buffer[i + 1];
    ++i;
  }
  buffer[i] = ' ';
}

void TemplateEditing::backspace(bool readOnly) {
  if (rightAlign) {
    if (!readOnly) deleteAtCursor();
    return;
  }
  const bool placeholderFollows = pos + 1 < length && isPlaceholder(tmpl[pos + 1]);
  if (pos != 0 && (placeholderFollows || buffer[pos] == ' ')) {
    const int before = previousPlaceholder(pos);
    if (before < 0) return;
    pos = before;
  }
  if (!readOnly) deleteAtCursor();
}

void TemplateEditing::clear() {
  for (int i = 0; i < length; ++i) {
    if (isPlaceholder(tmpl[i])) buffer[i] = ' ';
  }
  if (rightAlign) {
    end();
  } else {
    home();
  }
}

bool TemplateEditing::type(uint8_t c, bool insert, bool& lastReached) {
  lastReached = false;
  const char p = tmpl[pos];
  if (!acceptsChar(static_cast<char>(c), p)) return false;
  if (isUpperPlaceholder(p) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
  if (rightAlign) {
    // Every placeholder character from the first up to pos moves one placeholder left.
    int to = firstPlaceholder(tmpl);
    for (int from = nextPlaceholder(to); from >= 0 && from <= pos; from = nextPlaceholder(from)) {
      buffer[to] = buffer[from];
      to = from;
    }
    buffer[pos] = static_cast<char>(c);
    return true;
  }
  if (insert) {
    int end = pos;
    while (end + 1 < length && isPlaceholder(tmpl[end + 1])) ++end;
    for (int i = end; i > pos; --i) buffer[i] = buffer[i - 1];
  }
  buffer[pos] = static_cast<char>(c);
  const int next = nextPlaceholder(pos);
  if (next >= 0) {
    pos = next;
  } else {
    lastReached = true;
  }
  return true;
}

}  // namespace tevor::widgets
