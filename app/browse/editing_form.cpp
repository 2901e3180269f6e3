// The editing form of the data sheet.
#include "app/browse/editing_form.hpp"

#include "app/browse/browse_state.hpp"
#include "app/browse/choice_lists.hpp"
#include "app/browse/field_checks.hpp"
#include "app/browse/help_window.hpp"
#include "app/state/app_state.hpp"
#include "platform/cp437.hpp"
#include "toolkit/screen/text_output.hpp"
#include "toolkit/widgets/form.hpp"

namespace tevor::app {

namespace keys = platform::keys;
using namespace platform::literals;

namespace {

constexpr int16_t kValueWidth = 14;
constexpr int16_t kExplanationWidth = 60;

void put(int16_t row, int16_t col, const char* text) {
  screen::putTextAt(appState().dataSheetWindow, row, col, text, screen::ATTR_NORMAL);
}

int16_t argument(int c, int low) {
  return static_cast<int16_t>(c * 256 + low);
}

// Adds a field in the data sheet window and draws it; false when it could not be added.
bool addField(widgets::FormId form, int16_t row, int16_t col, int16_t width, int16_t length,
              const char* prompt, char* buffer, widgets::FieldCheck check, int16_t arg) {
  const int16_t f =
      widgets::addFormField(form, row, col, width, length, prompt, buffer, std::move(check), arg);
  if (f < 0) return false;
  widgets::drawFormField(form, f);
  return true;
}

}  // namespace

void runEditingForm(int c) {
  AppState& app = appState();
  BrowseState& bs = browseState();
  app.lastKey = keys::kEsc;
  if (c < 0 || static_cast<std::size_t>(c) >= app.catalogue.classCount()) return;
  const store::ClassRecord& cls = app.catalogue.classTable[c];
  const int n = static_cast<int>(cls.taken());
  const widgets::FormId form =
      widgets::createForm(static_cast<int16_t>(n + 3), nullptr, editingFormEnter, editingFormLeave,
                          editingFormBeforeField, editingFormAfterField);
  if (form < 0) return;
  screen::activateWindow(app.dataSheetWindow);  // the fields go into the current window

  bool made = addField(form, 0, 1, kExplanationWidth, kExplanationLength, "Magyarázat :"_cp.c_str(),
                       bs.explanationText.data(), {}, 0);
  made =
      made && addField(form, 2, 12, kValueWidth, kValueWidth, nullptr, bs.sheetTexts[n + 2].data(),
                       checkCatalogueText, argument(c, store::kSecPackageNames));
  made =
      made && addField(form, 3, 12, kValueWidth, kValueWidth, nullptr, bs.sheetTexts[n + 3].data(),
                       checkCatalogueText, argument(c, store::kSecTexts));
  put(2, 35, bs.sheetTexts[n + 1].data());
  put(2, 50, bs.sheetTexts[n].data());
  put(3, 12, bs.sheetTexts[n + 3].data());
  for (int i = 0; made && i < n; ++i) {
    const auto row = static_cast<int16_t>(4 + i);
    made = addField(form, row, 15, kValueWidth, kValueWidth, nullptr, bs.sheetTexts[i].data(),
                    checkValueText, argument(c, i));
    put(row, 2, catalogueText(cls.paramNames[i]));
    put(row, 29, catalogueText(cls.paramUnits[i]));
  }
  if (made) {
    const int16_t end = widgets::runForm(form);
    app.lastKey = end < 0 ? keys::kEsc : static_cast<platform::KeyCode>(end);
  }
  widgets::destroyForm(form);
  // The form leaves its fields padded when left with Esc; the texts are read without it.
  widgets::trimRight(bs.explanationText.data());
  for (auto& t : bs.sheetTexts) widgets::trimRight(t.data());
}

}  // namespace tevor::app
