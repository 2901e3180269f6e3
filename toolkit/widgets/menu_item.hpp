// One choosable item of a menu, the menu style bits and the menu result codes. Shared by the
// menu bar, pull-down menus and pick lists, which differ only in how their items are laid out.
#pragma once

#include <cstdint>

namespace tevor::widgets {

using MenuId = int16_t;

// Result codes of the menu operations; 0 or more is success.
inline constexpr int16_t ME_BADMENU = -21;    // no such menu
inline constexpr int16_t ME_BADITEM = -22;    // item index outside 0..count-1
inline constexpr int16_t ME_NOSLOT = -23;     // the menu table is full or was never allocated
inline constexpr int16_t ME_ISCURRENT = -24;  // the current item cannot be disabled or enabled
inline constexpr int16_t ME_DISABLED = -25;   // the item is disabled
inline constexpr int16_t ME_NOHANDLER = -27;  // a select was asked for, but there is no handler
inline constexpr int16_t ME_NOLETTER = -28;   // no enabled item has that hot letter
inline constexpr int16_t ME_NOMEMORY = -29;   // an allocation failed
inline constexpr int16_t ME_EXITKEY = -30;    // the loop ended by an exit key
inline constexpr int16_t ME_NOMORE = -31;     // no further marked item
inline constexpr int16_t ME_BADARGS = -32;    // bad creation arguments, or a zero-size item

// MenuStyle bits.
using MenuStyle = uint16_t;
inline constexpr MenuStyle MS_MARK = 0x01;           // Space, + - * mark and unmark items
inline constexpr MenuStyle MS_ALLOCATED = 0x02;      // set at allocation; nothing tests it
inline constexpr MenuStyle MS_WRAP = 0x04;           // the cursor keys wrap around
inline constexpr MenuStyle MS_LETTER_MOVES = 0x08;   // a hot letter only moves the highlight
inline constexpr MenuStyle MS_LETTER_UNIQUE = 0x10;  // a hot letter selects only when unique

struct MenuItem {
  uint8_t disabled = 0;        // cannot become current; drawn in the disabled colour
  uint8_t marked = 0;          // marked by the user (pick lists)
  const char* text = nullptr;  // the caller's text, not copied; lines split by '\n'
  int16_t row = 0;             // first buffer row of the item
  int16_t column = 0;          // first buffer column of the item
  int16_t width = 0;           // columns; 0 for an empty text
  int16_t height = 0;          // lines; 1 for every item the creators make
  int16_t hotPos = -1;         // offset of the hot letter, -1 for none
  int16_t hotChar = 0;         // the text byte at hotPos, taken at creation

  // An item the cursor keys may land on.
  bool choosable() const {
    return width > 0 && height > 0 && text != nullptr && text[0] != '\0' && !disabled;
  }
};

}  // namespace tevor::widgets
