// The texts of a data sheet: each row's value text for one element (cut to 14 characters) and
// its type explanation, kept after the sheet closes for the printing and the change operations.
#pragma once

#include "app/browse/element_list.hpp"

namespace tevor::app {

// Fills the sheet texts of rows n+3, n+2, n+1, n, then 0 .. n-1 of class c for the element of
// `entry`, or empties them all when `empty` is set (a new base element).
void fillSheetTexts(const ElementListEntry& entry, int c, bool empty);
// The type explanation of the entry's element into the explanation text (empty for none).
void fillExplanationText(const ElementListEntry& entry);

}  // namespace tevor::app
