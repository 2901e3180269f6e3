// The cursor-key search near the current item on row-by-row layouts gives the item the full
// comparison of every item gives, on varied grids; layouts that are not row by row are told.
#include "toolkit/widgets/menu_navigation.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/keys.hpp"

namespace tevor::widgets {
namespace {

namespace keys = platform::keys;

constexpr uint16_t kKeys[] = {keys::kHome, keys::kEnd,  keys::kLeft, keys::kRight,
                              keys::kUp,   keys::kDown, keys::kPgUp, keys::kPgDn};

// count items, columns to a row at the given columns, as a pick list or pull-down lays them.
std::vector<MenuItem> rowByRow(int count, const std::vector<int16_t>& columns) {
  std::vector<MenuItem> items(static_cast<std::size_t>(count));
  const int perRow = static_cast<int>(columns.size());
  for (int j = 0; j < count; ++j) {
    items[j].text = "x";
    items[j].row = static_cast<int16_t>(j / perRow);
    items[j].column = columns[static_cast<std::size_t>(j % perRow)];
    items[j].width = 2;
    items[j].height = 1;
  }
  return items;
}

TEST(MenuNavigation, RowByRowLayoutsAreRecognised) {
  const std::vector<int16_t> three = {1, 5, 12};
  EXPECT_EQ(gridColumnsOf(rowByRow(7, three)), 3);  // ragged last row
  EXPECT_EQ(gridColumnsOf(rowByRow(2, three)), 2);  // fewer items than a row holds
  EXPECT_EQ(gridColumnsOf(rowByRow(5, {0})), 1);    // a pull-down
  EXPECT_EQ(gridColumnsOf({}), 0);

  std::vector<MenuItem> bar = rowByRow(3, {10, 2, 20});  // a menu bar, columns out of order
  EXPECT_EQ(gridColumnsOf(bar), 0);
  std::vector<MenuItem> moved = rowByRow(6, {0, 4});
  moved[3].row = 2;  // an item moved by hand
  EXPECT_EQ(gridColumnsOf(moved), 0);
  moved = rowByRow(6, {0, 4});
  moved[4].column = 1;
  EXPECT_EQ(gridColumnsOf(moved), 0);
  moved = rowByRow(4, {-1, 4});
  EXPECT_EQ(gridColumnsOf(moved), 0);
}

// Random grids: item counts, columns to a row, column gaps, spare buffer rows and columns,
// visible rows (also fewer than one), items that are disabled, empty or without width, and
// every current item, key and wrap setting.
TEST(MenuNavigation, SearchNearTheCurrentItemMatchesTheFullComparison) {
  std::mt19937 random(16);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 3000; ++round) {
    const int perRow = pick(1, 6);
    const int count = pick(1, 40);
    std::vector<int16_t> columns;
    int16_t c = static_cast<int16_t>(pick(0, 3));
    for (int q = 0; q < perRow; ++q) {
      columns.push_back(c);
      c = static_cast<int16_t>(c + pick(1, 9));
    }
    std::vector<MenuItem> items = rowByRow(count, columns);
    const int sparse = pick(0, 3);  // 0: every item choosable
    for (MenuItem& item : items) {
      if (pick(0, 9) >= sparse * 3) continue;
      switch (pick(0, 2)) {
        case 0:
          item.disabled = 1;
          break;
        case 1:
          item.text = "";
          break;
        default:
          item.width = 0;
          break;
      }
    }
    const int columnsUsed = count < perRow ? count : perRow;
    const int rows = (count + perRow - 1) / perRow;
    MenuGrid full{rows + pick(0, 2),
                  columns[static_cast<std::size_t>(columnsUsed - 1)] + pick(1, 4),
                  pick(-1, rows + 2), 0};
    MenuGrid near = full;
    near.rowLength = gridColumnsOf(items);
    ASSERT_EQ(near.rowLength, columnsUsed);
    for (int current = 0; current < count; ++current) {
      for (const uint16_t key : kKeys) {
        for (const MenuStyle style : {MenuStyle{0}, MS_WRAP}) {
          const int16_t expected = findDirectionAmong(items, current, key, style, full);
          ASSERT_EQ(findDirectionAmong(items, current, key, style, near), expected)
              << "round " << round << ": " << count << " items, " << perRow << " to a row, grid "
              << full.rows << "x" << full.cols << ", " << full.visibleRows << " visible, current "
              << current << ", key " << key << ", style " << style;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tevor::widgets
