// The template field editor: a field exactly as long as its template, whose placeholders take
// one character of a class each while the fixed characters stay and are skipped.
#pragma once

#include <cstdint>

#include "toolkit/widgets/line_editor.hpp"
#include "toolkit/widgets/template_editing.hpp"

namespace tevor::widgets {

// Returns the key that ended editing, or a negative window error as editField does.
int16_t editTemplate(WindowId window, int16_t row, int16_t column, const char* prompt,
                     const char* tmpl, char* buffer, int16_t promptColour, int16_t fieldColour,
                     const FieldCheck& check, int16_t checkArgument, KeyList acceptKeys,
                     KeyList exitKeys, EditFlags flags);
int16_t editTemplateLine(WindowId window, int16_t row, int16_t column, const char* prompt,
                         const char* tmpl, char* buffer, int16_t promptColour, int16_t fieldColour,
                         const FieldCheck& check, int16_t checkArgument);
// Makes buffer as long as the template (cut or blank-filled), puts the fixed characters in
// place and draws prompt and buffer as drawField does.
int16_t drawTemplateField(WindowId window, int16_t row, int16_t column, const char* prompt,
                          const char* tmpl, char* buffer, int16_t promptColour,
                          int16_t fieldColour);

}  // namespace tevor::widgets
