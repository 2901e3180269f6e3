// Key lists the widgets use by default: Enter to select or accept, Esc to leave.
#pragma once

#include "toolkit/screen/key_dispatch.hpp"

namespace tevor::widgets {

inline constexpr screen::KeyCode kEnterList[] = {13, 0};
inline constexpr screen::KeyCode kEscList[] = {27, 0};

}  // namespace tevor::widgets
