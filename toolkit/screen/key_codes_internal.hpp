// The key codes the screen layer acts on (ASCII, or 256 + the PC scan code), kept here until
// the platform publishes its own key table.
#pragma once

#include "toolkit/screen/video.hpp"

namespace tevor::screen {

inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyHome = 256 + 71;
inline constexpr KeyCode kKeyUp = 256 + 72;
inline constexpr KeyCode kKeyPgUp = 256 + 73;
inline constexpr KeyCode kKeyLeft = 256 + 75;
inline constexpr KeyCode kKeyRight = 256 + 77;
inline constexpr KeyCode kKeyEnd = 256 + 79;
inline constexpr KeyCode kKeyDown = 256 + 80;
inline constexpr KeyCode kKeyPgDn = 256 + 81;
inline constexpr KeyCode kKeyCtrlPgDn = 256 + 118;
inline constexpr KeyCode kKeyCtrlPgUp = 256 + 132;

}  // namespace tevor::screen
