// Pick lists: menus whose items form a grid of equally wide cells, filled row by row, with
// marking, disabling and a walk over the marked items.
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/widgets/menu.hpp"

namespace tevor::widgets {

// Each returns the new MenuId, or ME_BADARGS, ME_NOSLOT, ME_NOMEMORY.
MenuId createPickListEx(int16_t top, int16_t left, int16_t maxHeight, int16_t totalWidth,
                        int16_t itemWidth, int16_t columns, const char* title,
                        screen::FrameString inactiveFrame, screen::FrameString activeFrame,
                        MenuStyle style, const char* const* texts);
MenuId createPickList(int16_t top, int16_t left, int16_t maxHeight, int16_t totalWidth,
                      int16_t itemWidth, int16_t columns, MenuStyle style,
                      const char* const* texts);

// Marking: 0, ME_BADMENU or ME_BADITEM; the item is redrawn in the colour of its state.
int16_t markItem(MenuId menu, int16_t item);
int16_t unmarkItem(MenuId menu, int16_t item);
int16_t toggleItemMark(MenuId menu, int16_t item);
int16_t markCurrentItem(MenuId menu);
int16_t unmarkCurrentItem(MenuId menu);
int16_t toggleCurrentMark(MenuId menu);
int16_t markAllItems(MenuId menu);
int16_t unmarkAllItems(MenuId menu);
int16_t toggleAllMarks(MenuId menu);
int16_t forEachItem(MenuId menu, const std::function<void(MenuId, int16_t)>& function);

// Disabling: 0, ME_BADMENU, ME_BADITEM, or ME_ISCURRENT for the current item.
int16_t disableItem(MenuId menu, int16_t item);
int16_t enableItem(MenuId menu, int16_t item);
int16_t toggleItemDisabled(MenuId menu, int16_t item);

// Walking the marked items: the first is found whether or not it is disabled, the following
// ones only when enabled. ME_NOMORE ends the walk.
int16_t firstMarkedItem(MenuId menu);
int16_t nextMarkedItem();

}  // namespace tevor::widgets
