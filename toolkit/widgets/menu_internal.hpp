// Helpers shared by the menu sources: an item's state, and handler calls that survive a
// handler changing or destroying its own menu.
#pragma once

#include "toolkit/widgets/menu.hpp"

namespace tevor::widgets {

// itemState of an item known to exist.
inline int16_t itemStateOf(const MenuRecord& m, int16_t item) {
  const MenuItem& it = m.items[static_cast<std::size_t>(item)];
  return static_cast<int16_t>((item == m.current ? IS_CURRENT : 0) | (it.marked ? IS_MARKED : 0) |
                              (it.disabled ? IS_DISABLED : 0));
}

void callMenuHandler(MenuId id, MenuHandler MenuRecord::*handler);
void callItemHandler(MenuId id, ItemHandler MenuRecord::*handler, int16_t item);

}  // namespace tevor::widgets
