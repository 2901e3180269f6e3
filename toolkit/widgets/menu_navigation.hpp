// Which item a hot letter or a cursor key leads to, computed from the items' grid positions
// alone. The menu loop applies the result; nothing here draws or reads keys.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/widgets/menu_item.hpp"

namespace tevor::widgets {

// The grid an item search works on: R buffer rows, W buffer columns, V visible rows, and the
// items' order when it is known (see gridColumnsOf).
struct MenuGrid {
  int rows = 0;
  int cols = 0;
  int visibleRows = 0;
  int rowLength = 0;  // items per row of a row-by-row layout, 0 when the items lie otherwise
};

// C when the items lie row by row, C to a row: item j in row j / C at the column of item
// j % C, the columns rising along a row from 0; otherwise 0. Pull-downs (C = 1), pick lists
// and menu bars with rising columns lie so; a search over such items looks only near the
// current one.
int gridColumnsOf(std::span<const MenuItem> items);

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
