// Data-entry forms: input fields at fixed places in toolkit windows, filled one after the
// other. The form chooses the next field from the key that ended the last one and calls the
// application's handlers around each field and around the whole form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/widgets/line_editor.hpp"

namespace tevor::widgets {

using FormId = int16_t;

// Form errors.
inline constexpr int16_t FE_NOSLOT = -46;    // no free form slot
inline constexpr int16_t FE_NOMEMORY = -47;  // an allocation failed
inline constexpr int16_t FE_BADFORM = -48;   // no such form
inline constexpr int16_t FE_NOFIELD = -50;   // every field slot is taken
inline constexpr int16_t FE_BADSTART = -51;  // the start field is not usable

// Form actions: a key handler's result and the form's own decisions.
inline constexpr int16_t FA_STAY = 1;
inline constexpr int16_t FA_FIRST = 2;
inline constexpr int16_t FA_LAST = 3;
inline constexpr int16_t FA_DONE = 4;
inline constexpr int16_t FA_CANCEL = 5;

// Field kinds.
inline constexpr int16_t FK_FREE = 0;
inline constexpr int16_t FK_TEMPLATE = 1;
inline constexpr int16_t FK_TEXT = 2;

using FormKeyHandler = std::function<int16_t(FormId form, KeyCode key)>;
using FormHandler = std::function<void(FormId form)>;
using FieldHandler = std::function<void(FormId form, int16_t field, char* buffer)>;

struct FormField {
  int16_t kind = FK_FREE;
  uint8_t disabled = 0;
  WindowId window = -1;
  int16_t row = 0;
  int16_t column = 0;
  const char* prompt = nullptr;
  char* buffer = nullptr;
  const char* tmpl = "";  // the template of a template field
  int16_t promptColour = 0x1F;
  int16_t restColour = 0x17;
  int16_t editColour = 0x30;
  int16_t disabledColour = 0x10;
  FieldCheck check;
  int16_t checkArgument = 0;
  EditFlags flags = EF_DEFAULT;
  int16_t visibleLength = 0;
  int16_t length = 0;

  bool usable() const { return kind != FK_FREE && !disabled; }
};

struct FormRecord {
  FormId id = 0;
  int16_t current = 0;
  int16_t count = 0;
  std::vector<FormField> fields;
  FormKeyHandler keyHandler;
  FormHandler onEnterForm;
  FormHandler onLeaveForm;
  FieldHandler beforeField;
  FieldHandler afterField;
};

// The form table: n + 1 slots.
struct FormTables {
  bool allocated = false;
  std::vector<std::unique_ptr<FormRecord>> formTable;
};
FormTables& formTables();
void resetFormTables();
FormRecord* formRecord(FormId form);

// The keys that end every form field's editor.
extern const KeyCode kFormAcceptKeys[];
extern const KeyCode kFormExitKeys[];

int16_t initFormTable(int16_t n);  // 1 on success, 0 if it exists or allocation failed
void freeFormTable();
FormId createForm(int16_t count, FormKeyHandler keyHandler, FormHandler onEnterForm,
                  FormHandler onLeaveForm, FieldHandler beforeField, FieldHandler afterField);
FormId createPlainForm(int16_t count);
// The new field's index, or -1/-2 (bad window), -3 (position), FE_BADFORM, FE_NOFIELD.
int16_t addFormFieldEx(FormId form, WindowId window, int16_t row, int16_t column,
                       int16_t visibleLength, int16_t length, const char* prompt, char* buffer,
                       int16_t promptColour, int16_t restColour, int16_t editColour,
                       int16_t disabledColour, FieldCheck check, int16_t checkArgument,
                       EditFlags flags);
// addFormFieldEx in the current window with the default colours and flags.
int16_t addFormField(FormId form, int16_t row, int16_t column, int16_t visibleLength,
                     int16_t length, const char* prompt, char* buffer, FieldCheck check,
                     int16_t checkArgument);
int16_t disableFormField(FormId form, int16_t field);
int16_t enableFormField(FormId form, int16_t field);
int16_t drawFormField(FormId form, int16_t field);
// The key that ended the last field's editor (or the editor's error), FE_BADFORM or
// FE_BADSTART.
int16_t runFormAt(FormId form, int16_t start);
int16_t runForm(FormId form);
int16_t destroyForm(FormId form);

}  // namespace tevor::widgets
