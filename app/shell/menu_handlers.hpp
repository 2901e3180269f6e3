// The pull-downs' handlers as the main screen installs them: the class menu (made by the
// browsing), and the search and modification menus, whose dialogues attach here.
#pragma once

#include <cstdint>

#include "toolkit/widgets/menu.hpp"

namespace tevor::app {

// Creates the class menu (a pull-down of the class names) with the browsing's handlers and
// stores it in the application state.
int16_t createClassMenu();

int16_t searchMenuSelect(widgets::MenuId menu, int16_t item, widgets::KeyCode key);
int16_t modifyMenuSelect(widgets::MenuId menu, int16_t item, widgets::KeyCode key);

}  // namespace tevor::app
