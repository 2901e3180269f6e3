// The data sheet as an editing form: the type explanation, package, pinout and one field per
// parameter of the class, with the short names and units beside them. The editingFormHandler of
// the data sheet; its end key goes to lastKey (Esc when the form could not be made).
#pragma once

namespace tevor::app {

void runEditingForm(int classIndex);

}  // namespace tevor::app
