// Pick-list layout (items centred in cells of totalWidth / columns), marking, disabling and
// the walk over marked items.
#include "toolkit/widgets/pick_list.hpp"

#include <algorithm>

namespace tevor::widgets {

MenuId createPickListEx(int16_t top, int16_t left, int16_t maxHeight, int16_t totalWidth,
                        int16_t itemWidth, int16_t columns, const char* title,
                        screen::FrameString inactiveFrame, screen::FrameString activeFrame,
                        MenuStyle style, const char* const* texts) {
  if (texts == nullptr || texts[0] == nullptr || columns < 1) return ME_BADARGS;
  const int cell = totalWidth / columns;
  if (cell < itemWidth) return ME_BADARGS;
  int count = 0;
  while (texts[count] != nullptr) ++count;
  const int rows = (count + columns - 1) / columns;
  if (count > INT16_MAX || cell * columns > INT16_MAX) return ME_BADARGS;
  const MenuId id = allocMenu(static_cast<int16_t>(count));
  if (id < 0) return id;
  MenuRecord& m = *menuRecord(id);
  m.style = style;
  for (int j = 0; j < count; ++j) {
    MenuItem& item = m.items[j];
    item.text = texts[j];
    item.row = static_cast<int16_t>(j / columns);
    item.column = static_cast<int16_t>(cell * (j % columns) + (cell - itemWidth) / 2);
    item.width = item.text[0] == '\0' ? 0 : itemWidth;
    item.height = 1;
    item.hotPos = -1;
    item.hotChar = 0;
  }
  const int f = (inactiveFrame != nullptr || activeFrame != nullptr) ? 1 : 0;
  m.spec.top = top;
  m.spec.left = left;
  m.spec.bottom =
      static_cast<int16_t>(top + std::min(rows + 2 * f, static_cast<int>(maxHeight)) - 1);
  m.spec.right = static_cast<int16_t>(left + 2 * f + cell * columns - 1);
  m.spec.title = title;
  m.spec.frameInactive = inactiveFrame;
  m.spec.frameActive = activeFrame;
  m.spec.minRows = static_cast<int16_t>(rows);
  m.spec.minCols = static_cast<int16_t>(cell * columns);
  return id;
}

MenuId createPickList(int16_t top, int16_t left, int16_t maxHeight, int16_t totalWidth,
                      int16_t itemWidth, int16_t columns, MenuStyle style,
                      const char* const* texts) {
  return createPickListEx(top, left, maxHeight, totalWidth, itemWidth, columns, nullptr,
                          menuDefaults().inactiveFrame, menuDefaults().activeFrame, style, texts);
}

namespace {

enum class Change { kSet, kClear, kToggle };

uint8_t apply(uint8_t flag, Change change) {
  switch (change) {
    case Change::kSet:
      return 1;
    case Change::kClear:
      return 0;
    case Change::kToggle:
      return static_cast<uint8_t>(1 - flag);
  }
  return flag;
}

int16_t changeMark(MenuId menu, int16_t item, Change change) {
  MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  if (item < 0 || item >= m->count) return ME_BADITEM;
  m->items[item].marked = apply(m->items[item].marked, change);
  drawMenuItem(menu, item);
  return 0;
}

int16_t changeAllMarks(MenuId menu, Change change) {
  const MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  for (int16_t i = 0; i < m->count; ++i) changeMark(menu, i, change);
  return 0;
}

int16_t changeCurrentMark(MenuId menu, Change change) {
  const MenuRecord* m = menuRecord(menu);
  return m == nullptr ? ME_BADMENU : changeMark(menu, m->current, change);
}

int16_t changeDisabled(MenuId menu, int16_t item, Change change) {
  MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  if (item < 0 || item >= m->count) return ME_BADITEM;
  if (item == m->current) return ME_ISCURRENT;
  m->items[item].disabled = apply(m->items[item].disabled, change);
  drawMenuItem(menu, item);
  return 0;
}

}  // namespace

int16_t markItem(MenuId menu, int16_t item) {
  return changeMark(menu, item, Change::kSet);
}
int16_t unmarkItem(MenuId menu, int16_t item) {
  return changeMark(menu, item, Change::kClear);
}
int16_t toggleItemMark(MenuId menu, int16_t item) {
  return changeMark(menu, item, Change::kToggle);
}
int16_t markCurrentItem(MenuId menu) {
  return changeCurrentMark(menu, Change::kSet);
}
int16_t unmarkCurrentItem(MenuId menu) {
  return changeCurrentMark(menu, Change::kClear);
}
int16_t toggleCurrentMark(MenuId menu) {
  return changeCurrentMark(menu, Change::kToggle);
}
int16_t markAllItems(MenuId menu) {
  return changeAllMarks(menu, Change::kSet);
}
int16_t unmarkAllItems(MenuId menu) {
  return changeAllMarks(menu, Change::kClear);
}
int16_t toggleAllMarks(MenuId menu) {
  return changeAllMarks(menu, Change::kToggle);
}

int16_t forEachItem(MenuId menu, const std::function<void(MenuId, int16_t)>& function) {
  const MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  const int16_t count = m->count;
  for (int16_t i = 0; i < count && menuRecord(menu) != nullptr; ++i) function(menu, i);
  return 0;
}

int16_t disableItem(MenuId menu, int16_t item) {
  return changeDisabled(menu, item, Change::kSet);
}
int16_t enableItem(MenuId menu, int16_t item) {
  return changeDisabled(menu, item, Change::kClear);
}
int16_t toggleItemDisabled(MenuId menu, int16_t item) {
  return changeDisabled(menu, item, Change::kToggle);
}

int16_t firstMarkedItem(MenuId menu) {
  const MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  MenuTables& t = menuTables();
  t.walkMenu = m;
  t.walkPosition = ME_NOMORE;
  for (int16_t i = 0; i < m->count; ++i) {
    if (m->items[i].marked) {
      t.walkPosition = i;
      break;
    }
  }
  return t.walkPosition;
}

int16_t nextMarkedItem() {
  MenuTables& t = menuTables();
  const MenuRecord* m = t.walkMenu;
  if (m == nullptr || t.walkPosition < 0) return ME_NOMORE;
  const int16_t from = t.walkPosition;
  t.walkPosition = ME_NOMORE;
  for (int16_t i = static_cast<int16_t>(from + 1); i < m->count; ++i) {
    if (m->items[i].marked && !m->items[i].disabled) {
      t.walkPosition = i;
      break;
    }
  }
  return t.walkPosition;
}

}  // namespace tevor::widgets
