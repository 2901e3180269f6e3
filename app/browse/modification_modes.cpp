// The modification modes' entry.
#include "app/browse/modification_modes.hpp"

#include "app/browse/browse_state.hpp"
#include "app/browse/choice_lists.hpp"
#include "app/browse/editing_form.hpp"
#include "app/browse/name_search.hpp"
#include "app/browse/save_change.hpp"

namespace tevor::app {

void installModificationHandlers() {
  BrowseState& bs = browseState();
  bs.editingFormHandler = runEditingForm;
  bs.saveChangeHandler = saveSheetChange;
  bs.choiceHandler = choiceHandler;
}

void runModificationMode(MenuId menu, ModificationMode mode) {
  AppState& app = appState();
  installModificationHandlers();
  bool& flag = mode == ModificationMode::kModify       ? app.modifyMode
               : mode == ModificationMode::kNewElement ? app.newElementMode
                                                       : app.deleteMode;
  flag = true;
  searchByName(menu);
  flag = false;
}

}  // namespace tevor::app
