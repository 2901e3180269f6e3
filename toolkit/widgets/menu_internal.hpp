// Helpers shared by the menu sources: handler calls that survive a handler changing or
// destroying its own menu.
#pragma once

#include "toolkit/widgets/menu.hpp"

namespace tevor::widgets {

void callMenuHandler(MenuId id, MenuHandler MenuRecord::*handler);
void callItemHandler(MenuId id, ItemHandler MenuRecord::*handler, int16_t item);

}  // namespace tevor::widgets
