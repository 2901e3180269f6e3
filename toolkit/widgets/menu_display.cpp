// Drawing menu items, making an item current with scrolling, and the life of a menu's window:
// opening, hiding, leaving, closing and destroying. Handlers are called on copies and the
// record is looked up again afterwards, since a handler may change or destroy the menu.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/screen/text_output.hpp"
#include "toolkit/screen/windows.hpp"
#include "toolkit/widgets/menu.hpp"
#include "toolkit/widgets/menu_internal.hpp"
#include "toolkit/widgets/menu_navigation.hpp"

namespace tevor::widgets {

void callMenuHandler(MenuId id, MenuHandler MenuRecord::*handler) {
  MenuRecord* m = menuRecord(id);
  if (m == nullptr || !(m->*handler)) return;
  MenuHandler copy = m->*handler;
  copy(id);
}

void callItemHandler(MenuId id, ItemHandler MenuRecord::*handler, int16_t item) {
  MenuRecord* m = menuRecord(id);
  if (m == nullptr || !(m->*handler)) return;
  ItemHandler copy = m->*handler;
  copy(id, item);
}

namespace {

// Line k of an item's text (lines end at '\n'; the byte after a 0x01 is an attribute, even a
// '\n'), as a piece of the text, or nullopt when the text has fewer lines.
std::optional<std::string_view> textLine(const char* text, int k) {
  // Most items have one line: without a line end, the text is line 0 whole.
  if (std::strchr(text, '\n') == nullptr) {
    return k == 0 ? std::optional<std::string_view>(text) : std::nullopt;
  }
  const char* p = text;
  const char* start = text;
  for (int current = 0;; ++p) {
    if (*p == '\0') {
      if (current == k) return std::string_view(start, static_cast<std::size_t>(p - start));
      return std::nullopt;
    }
    if (*p == '\n') {
      if (current == k) return std::string_view(start, static_cast<std::size_t>(p - start));
      ++current;
      start = p + 1;
      continue;
    }
    if (*p == 0x01 && p[1] != '\0') ++p;
  }
}

int16_t itemColour(const MenuRecord& m, int16_t item) {
  const int16_t s = itemStateOf(m, item);
  switch (s) {
    case IS_CURRENT:
      return m.colours.current;
    case IS_MARKED:
      return m.colours.marked;
    case IS_CURRENT | IS_MARKED:
      return m.colours.markedCurrent;
    default:
      return (s & IS_DISABLED) ? m.colours.disabled : m.colours.normal;
  }
}

}  // namespace

int16_t drawMenuItem(MenuId menu, int16_t item) {
  const MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  if (item < 0 || item >= m->count) return ME_BADITEM;
  const MenuItem& it = m->items[item];
  const int16_t colour = itemColour(*m, item);
  for (int k = 0; k < it.height && it.text != nullptr; ++k) {
    const std::optional<std::string_view> line = textLine(it.text, k);
    if (!line) break;
    screen::writeText(m->window, static_cast<int16_t>(it.row + k), it.column, it.width, *line,
                      colour);
  }
  // The hot letter is coloured only inside the item's own cells.
  if (item != m->current && !it.disabled && it.hotPos >= 0 && it.hotPos < it.width) {
    screen::setCellAttributes(m->window, it.row, static_cast<int16_t>(it.column + it.hotPos), 1,
                              m->colours.hotLetter);
  }
  return 0;
}

int16_t setCurrentItem(MenuId menu, int16_t item) {
  MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  if (item < 0 || item >= m->count) return ME_BADITEM;
  const MenuItem& it = m->items[item];
  if (it.disabled) return ME_DISABLED;
  if (it.width == 0 || it.height == 0) return ME_BADARGS;
  const bool changed = item != m->current;
  const WindowId w = m->window;
  const auto bottom = static_cast<int16_t>(it.row + it.height - 1);
  const auto right = static_cast<int16_t>(it.column + it.width - 1);
  bool hid = false;
  if (w >= 0 &&
      (!screen::isCellVisible(w, bottom, right) || !screen::isCellVisible(w, it.row, it.column))) {
    hid = screen::markWindowHidden(w) == 0;
  }
  const int16_t old = m->current;
  m->current = item;
  if (changed) {
    callItemHandler(menu, &MenuRecord::onLeaveItem, old);
    m = menuRecord(menu);
    if (m == nullptr) return 0;
  }
  // The same item twice (on opening) is drawn once: the second drawing would repeat the first.
  if (old != item) drawMenuItem(menu, old);
  drawMenuItem(menu, item);
  if (w >= 0) {
    screen::setWindowCursor(w, bottom, right);
    screen::setWindowCursor(w, it.row, it.column);
  }
  // One repaint where the view moved. The window is shown in place rather than through
  // showWindow, which would also make it current when the desktop is.
  if (hid) {
    screen::markWindowShown(w);
    screen::redrawWindow(w);
  }
  if (changed) callItemHandler(menu, &MenuRecord::onEnterItem, item);
  return 0;
}

int16_t openMenu(MenuId menu, bool activate) {
  MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  if (m->window < 0) {
    m->spec.flags &= static_cast<uint16_t>(~screen::WF_SHOWN);
    const WindowId w = screen::createWindowFromSpec(&m->spec);
    if (w < 0) return w;
    m->window = w;
    m->gridColumns = static_cast<int16_t>(gridColumnsOf(m->items));
    for (int16_t i = 0; i < m->count; ++i) drawMenuItem(menu, i);
  }
  if (activate) {
    screen::activateWindow(m->window);
  } else if (!screen::isWindowShown(m->window)) {
    screen::showWindow(m->window);
  }
  callMenuHandler(menu, &MenuRecord::onOpen);
  m = menuRecord(menu);
  if (m == nullptr) return 0;
  setCurrentItem(menu, m->current);
  m = menuRecord(menu);
  if (m == nullptr) return 0;
  callItemHandler(menu, &MenuRecord::onEnterItem, m->current);
  return 0;
}

int16_t showMenu(MenuId menu) {
  return openMenu(menu, false);
}
int16_t activateMenu(MenuId menu) {
  return openMenu(menu, true);
}

int16_t leaveMenu(MenuId menu) {
  const MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return ME_BADMENU;
  const int16_t current = m->current;
  callItemHandler(menu, &MenuRecord::onLeaveItem, current);
  callMenuHandler(menu, &MenuRecord::onClose);
  m = menuRecord(menu);
  return m == nullptr ? current : m->current;
}

int16_t hideMenu(MenuId menu) {
  const int16_t current = leaveMenu(menu);
  const MenuRecord* m = menuRecord(menu);
  if (m != nullptr && m->window >= 0 && screen::isWindowShown(m->window)) {
    screen::hideWindow(m->window);
  }
  return current;
}

int16_t closeMenu(MenuId menu) {
  const int16_t current = hideMenu(menu);
  MenuRecord* m = menuRecord(menu);
  if (m != nullptr && m->window >= 0) {
    screen::getWindowSpec(m->window, &m->spec);
    screen::closeWindow(m->window);
    m->window = -1;
  }
  return current;
}

int16_t destroyMenu(MenuId menu) {
  if (menuRecord(menu) == nullptr) return ME_BADMENU;
  const int16_t current = closeMenu(menu);
  MenuTables& t = menuTables();
  MenuRecord* m = menuRecord(menu);
  if (m == nullptr) return current;
  if (t.walkMenu == m) {
    t.walkMenu = nullptr;
    t.walkPosition = ME_NOMORE;
  }
  t.menuTable[menu].reset();
  return current;
}

}  // namespace tevor::widgets
