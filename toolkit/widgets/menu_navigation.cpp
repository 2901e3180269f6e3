// Hot-letter and cursor-key searches over a menu's items. Distances are computed in 64 bits:
// a long pick list has more rows times columns than a 16-bit word holds.
#include "toolkit/widgets/menu_navigation.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/keys.hpp"

namespace tevor::widgets {

int16_t findLetterAmong(std::span<const MenuItem> items, int current, uint16_t key) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return ME_NOLETTER;
  const uint8_t wanted = foldLetter(static_cast<uint8_t>(key & 0xFF));
  for (int i = 1; i <= count; ++i) {
    const int index = (current + i) % count;
    const MenuItem& item = items[index];
    if (item.hotPos < 0 || item.disabled) continue;
    // An item without a hot byte (an empty text) or without room never matches.
    if (item.hotChar == 0 || item.width == 0 || item.height == 0) continue;
    if (foldLetter(static_cast<uint8_t>(item.hotChar)) == wanted)
      return static_cast<int16_t>(index);
  }
  return ME_NOLETTER;
}

int gridColumnsOf(std::span<const MenuItem> items) {
  const int n = static_cast<int>(items.size());
  int columns = 0;
  while (columns < n && items[columns].row == 0) ++columns;
  if (columns == 0 || items[0].column < 0) return 0;
  for (int q = 1; q < columns; ++q) {
    if (items[q].column <= items[q - 1].column) return 0;
  }
  for (int j = columns; j < n; ++j) {
    if (items[j].row != j / columns || items[j].column != items[j % columns].column) return 0;
  }
  return columns;
}

namespace {

// Distance of one candidate for key, or nullopt for a key that moves nothing.
std::optional<int64_t> distance(uint16_t key, bool wrap, int64_t r, int64_t c, int64_t dr,
                                int64_t dc, const MenuGrid& g) {
  const int64_t R = g.rows;
  const int64_t W = g.cols;
  const int64_t V = g.visibleRows;
  int64_t d = 0;
  switch (key) {
    case platform::keys::kHome:
      return r * W + c;
    case platform::keys::kEnd:
      return (R - r) * W - c;
    case platform::keys::kLeft:
      d = dr * W + dc - 1;
      if (d < 0 && wrap) d = (2 * R - r) * W - c;
      return d;
    case platform::keys::kRight:
      d = -dr * W - dc - 1;
      if (d < 0 && wrap) d = (r + R) * W + c;
      return d;
    case platform::keys::kUp:
      if (!wrap) return (dr - 1) * W + std::llabs(dc);
      d = dc * R + dr - 1;
      if (d < 0) d = (dc + W) * R + dr - 1;
      return d;
    case platform::keys::kDown:
      if (!wrap) return (-dr - 1) * W + std::llabs(dc);
      d = -dc * R - dr - 1;
      if (d < 0) d = (W - dc) * R + r;
      return d;
    case platform::keys::kPgUp:
      d = (dr - V + 1) * W + std::llabs(dc);
      if (d < 0) d = r * W + std::llabs(dc);
      return d;
    case platform::keys::kPgDn:
      d = (-dr - V + 1) * W + std::llabs(dc);
      if (d < 0) d = (R - r) * W + std::llabs(dc);
      return d;
    default:
      return std::nullopt;
  }
}

// The search for one key, known at compile time, so that the distance rule is chosen once
// and not again for each of a long list's items.
template <uint16_t Key>
int16_t nearestItem(std::span<const MenuItem> items, int current, bool wrap, const MenuGrid& grid) {
  const int64_t r0 = items[current].row;
  const int64_t c0 = items[current].column;
  int best = -1;
  int64_t bestDistance = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MenuItem& item = items[i];
    const int64_t d =
        *distance(Key, wrap, item.row, item.column, r0 - item.row, c0 - item.column, grid);
    if (d < 0) continue;
    // Only a candidate that comes closer is checked further: the check reads the item's text.
    if ((best < 0 || d < bestDistance) && item.choosable()) {
      best = i;
      bestDistance = d;
      if (bestDistance == 0) break;  // nothing comes closer, and the first of equals wins
    }
  }
  return static_cast<int16_t>(best);
}

// The same search over items that lie row by row (gridColumnsOf), visiting them in groups of
// rising distance: every distance in a group is below every distance in a later one, so the
// first group that holds a candidate holds the nearest. By rows of the grid, the distances of
// one row lie within a stretch of W (|dc| < W); in row order and column order (Left, Right,
// Home, End, and Up and Down with wrapping) each item has a distance of its own, rising with
// its place after (or before) the current item in that order.
template <uint16_t Key>
class GridSearch {
 public:
  GridSearch(std::span<const MenuItem> items, int current, bool wrap, const MenuGrid& grid)
      : items_(items),
        wrap_(wrap),
        grid_(grid),
        n_(static_cast<int>(items.size())),
        columns_(grid.rowLength),
        rows_((n_ + columns_ - 1) / columns_),
        current_(current),
        r0_(items[current].row),
        c0_(items[current].column) {}

  int16_t run() {
    namespace k = platform::keys;
    const int q0 = current_ % columns_;
    const int row0 = current_ / columns_;
    if constexpr (Key == k::kHome) {
      inOrder(0, n_ - 1, 1);
    } else if constexpr (Key == k::kEnd) {
      inOrder(n_ - 1, 0, -1);
    } else if constexpr (Key == k::kRight) {
      if (!inOrder(current_ + 1, n_ - 1, 1) && wrap_) inOrder(0, current_, 1);
    } else if constexpr (Key == k::kLeft) {
      if (!inOrder(current_ - 1, 0, -1) && wrap_) inOrder(n_ - 1, current_, -1);
    } else if constexpr (Key == k::kDown) {
      if (!wrap_) {
        byRows(row0 + 1, rows_ - 1, 1);
      } else {
        // Column order onwards from the current item, round to it.
        bool found = inColumn(q0, row0 + 1, rowsIn(q0) - 1, 1);
        for (int step = 1; !found && step < columns_; ++step) {
          const int q = (q0 + step) % columns_;
          found = inColumn(q, 0, rowsIn(q) - 1, 1);
        }
        if (!found) inColumn(q0, 0, row0, 1);
      }
    } else if constexpr (Key == k::kUp) {
      if (!wrap_) {
        byRows(row0 - 1, 0, -1);
      } else {
        // Column order backwards from the current item, round to it.
        bool found = inColumn(q0, row0 - 1, 0, -1);
        for (int step = 1; !found && step < columns_; ++step) {
          const int q = (q0 - step + columns_) % columns_;
          found = inColumn(q, rowsIn(q) - 1, 0, -1);
        }
        if (!found) inColumn(q0, rowsIn(q0) - 1, row0, -1);
      }
    } else if constexpr (Key == k::kPgUp) {
      // Rows at or above V - 1 rows up, nearest first; then the rows below that, from the top.
      const int64_t target = r0_ - (grid_.visibleRows - 1);
      if (!byRows(std::min<int64_t>(target, rows_ - 1), 0, -1)) {
        byRows(std::max<int64_t>(target + 1, 0), rows_ - 1, 1);
      }
    } else if constexpr (Key == k::kPgDn) {
      // Rows at or below V - 1 rows down, nearest first; then the rows above, from the bottom.
      const int64_t target = r0_ + (grid_.visibleRows - 1);
      if (!byRows(std::max<int64_t>(target, 0), rows_ - 1, 1)) {
        byRows(std::min<int64_t>(target - 1, rows_ - 1), 0, -1);
      }
    }
    return static_cast<int16_t>(best_);
  }

 private:
  // Weighs item i by the rule; true when it is a candidate and the nearest so far.
  bool consider(int i) {
    const MenuItem& item = items_[i];
    const int64_t d =
        *distance(Key, wrap_, item.row, item.column, r0_ - item.row, c0_ - item.column, grid_);
    if (d < 0 || !item.choosable()) return false;
    if (best_ >= 0 && (d > bestDistance_ || (d == bestDistance_ && i > best_))) return false;
    best_ = i;
    bestDistance_ = d;
    return true;
  }

  // Items from..to in index order (step 1 or -1; none when to lies behind from), each a
  // group; stops at the first candidate.
  bool inOrder(int from, int to, int step) {
    for (int i = from; (to - i) * step >= 0; i += step) {
      if (consider(i)) return true;
    }
    return false;
  }

  // Rows from..to (step 1 or -1), each a group.
  bool byRows(int64_t from, int64_t to, int step) {
    for (int64_t r = from; (to - r) * step >= 0; r += step) {
      if (r < 0 || r >= rows_) continue;
      const int first = static_cast<int>(r) * columns_;
      const int last = std::min(n_, first + columns_) - 1;
      bool found = false;
      for (int i = first; i <= last; ++i) found = consider(i) || found;
      if (found) return true;
    }
    return false;
  }

  // Rows from..to (step 1 or -1) of grid column q, each item a group.
  bool inColumn(int q, int from, int to, int step) {
    for (int r = from; (to - r) * step >= 0; r += step) {
      if (r >= 0 && r < rowsIn(q) && consider(r * columns_ + q)) return true;
    }
    return false;
  }

  int rowsIn(int q) const { return (n_ - q + columns_ - 1) / columns_; }

  std::span<const MenuItem> items_;
  bool wrap_;
  const MenuGrid& grid_;
  int n_, columns_, rows_, current_;
  int64_t r0_, c0_;
  int best_ = -1;
  int64_t bestDistance_ = 0;
};

// Whether the grid's row-by-row layout still describes items inside the grid: the distances
// are ordered as GridSearch visits them only for rows below R and columns below W.
bool onGrid(std::span<const MenuItem> items, const MenuGrid& g) {
  const int n = static_cast<int>(items.size());
  const int c = g.rowLength;
  return c > 0 && c <= n && (n + c - 1) / c <= g.rows && items[c - 1].column < g.cols &&
         items[0].column >= 0;
}

template <uint16_t Key>
int16_t nearest(std::span<const MenuItem> items, int current, bool wrap, const MenuGrid& grid) {
  if (onGrid(items, grid)) return GridSearch<Key>(items, current, wrap, grid).run();
  return nearestItem<Key>(items, current, wrap, grid);
}

}  // namespace

int16_t findDirectionAmong(std::span<const MenuItem> items, int current, uint16_t key,
                           MenuStyle style, const MenuGrid& grid) {
  if (current < 0 || current >= static_cast<int>(items.size())) return -1;
  const bool wrap = (style & MS_WRAP) != 0;
  namespace k = platform::keys;
  switch (key) {
    case k::kHome:
      return nearest<k::kHome>(items, current, wrap, grid);
    case k::kEnd:
      return nearest<k::kEnd>(items, current, wrap, grid);
    case k::kLeft:
      return nearest<k::kLeft>(items, current, wrap, grid);
    case k::kRight:
      return nearest<k::kRight>(items, current, wrap, grid);
    case k::kUp:
      return nearest<k::kUp>(items, current, wrap, grid);
    case k::kDown:
      return nearest<k::kDown>(items, current, wrap, grid);
    case k::kPgUp:
      return nearest<k::kPgUp>(items, current, wrap, grid);
    case k::kPgDn:
      return nearest<k::kPgDn>(items, current, wrap, grid);
    default:
      return -1;  // not a movement key: distance() has no rule for it
  }
}

}  // namespace tevor::widgets
