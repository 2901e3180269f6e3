// Hot-letter and cursor-key searches over a menu's items. Distances are computed in 64 bits:
// a long pick list has more rows times columns than a 16-bit word holds.
#include "toolkit/widgets/menu_navigation.hpp"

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

}  // namespace

int16_t findDirectionAmong(std::span<const MenuItem> items, int current, uint16_t key,
                           MenuStyle style, const MenuGrid& grid) {
  if (current < 0 || current >= static_cast<int>(items.size())) return -1;
  const bool wrap = (style & MS_WRAP) != 0;
  namespace k = platform::keys;
  switch (key) {
    case k::kHome:
      return nearestItem<k::kHome>(items, current, wrap, grid);
    case k::kEnd:
      return nearestItem<k::kEnd>(items, current, wrap, grid);
    case k::kLeft:
      return nearestItem<k::kLeft>(items, current, wrap, grid);
    case k::kRight:
      return nearestItem<k::kRight>(items, current, wrap, grid);
    case k::kUp:
      return nearestItem<k::kUp>(items, current, wrap, grid);
    case k::kDown:
      return nearestItem<k::kDown>(items, current, wrap, grid);
    case k::kPgUp:
      return nearestItem<k::kPgUp>(items, current, wrap, grid);
    case k::kPgDn:
      return nearestItem<k::kPgDn>(items, current, wrap, grid);
    default:
      return -1;  // not a movement key: distance() has no rule for it
  }
}

}  // namespace tevor::widgets
