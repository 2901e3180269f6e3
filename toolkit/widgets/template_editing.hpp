// Template fields: every template position is a placeholder taking one character of a class
// (9 0 8 7 A a B b C c X x) or a fixed character. The rules here edit a buffer as long as the
// template; the template editor feeds keys to them and redraws.
#pragma once

#include <cstdint>

namespace tevor::widgets {

bool isPlaceholder(char c);
// Whether placeholder accepts the character c.
bool acceptsChar(char c, char placeholder);
int16_t firstPlaceholder(const char* tmpl);  // the template's length when it has none
int16_t lastPlaceholder(const char* tmpl);   // 0 when it has none
// First position where buffer breaks the template, or -1.
int16_t checkTemplate(const char* tmpl, const char* buffer);

struct TemplateEditing {
  const char* tmpl = nullptr;
  char* buffer = nullptr;  // as long as the template, plus a terminator
  int length = 0;          // of the template
  bool rightAlign = false;
  int pos = 0;  // always a placeholder index

  // Moves the cursor to p if p is a placeholder index inside the template.
  bool moveTo(int p);
  int previousPlaceholder(int p) const;  // -1 for none
  int nextPlaceholder(int p) const;      // -1 for none
  int groupStart(int p) const;

  void home();
  void end();
  void left();
  void right();
  void wordLeft();
  void wordRight();
  void deleteAtCursor();
  void backspace(bool readOnly);
  void clear();  // every placeholder blank; cursor to the first (right-aligned: last)
  // Types c; returns false (changing nothing) when the placeholder at pos refuses it.
  // lastReached is set when a plain field was typed into on its last placeholder.
  bool type(uint8_t c, bool insert, bool& lastReached);
};

}  // namespace tevor::widgets
