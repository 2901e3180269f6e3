// Which item a hot letter or a cursor key leads to, computed from the items' grid positions
// alone. The menu loop applies the result; nothing here draws or reads keys.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/widgets/menu_item.hpp"

namespace tevor::widgets {

// The grid an item search works on: R buffer rows, W buffer columns, V visible rows.
struct MenuGrid {
  int rows = 0;
  int cols = 0;
  int visibleRows = 0;
};

// The item whose hot letter matches the low byte of key (ASCII letters folded), searching
// from the item after current, wrapping, current last; ME_NOLETTER when none matches.
int16_t findLetterAmong(std::span<const MenuItem> items, int current, uint16_t key);

// The item a cursor key leads to by the distance rules (row order, column order, wrapping
// with MS_WRAP); -1 when the key is not a movement key here or no item qualifies.
int16_t findDirectionAmong(std::span<const MenuItem> items, int current, uint16_t key,
                           MenuStyle style, const MenuGrid& grid);

// Folds the ASCII letters a-z to A-Z; every other byte stays.
constexpr uint8_t foldLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

}  // namespace tevor::widgets
