// Name comparison with only the ASCII letters folded, byte order for sorting, and mask matching.
#include "app/store/names.hpp"

namespace tevor::store {

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

bool nameBeginsWith(std::string_view name, std::string_view prefix) {
  return prefix.size() <= name.size() && namesEqual(name.substr(0, prefix.size()), prefix);
}

int compareNames(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool matchNameMask(std::string_view name, std::string_view mask) {
  std::size_t i = 0;
  for (; i < name.size() && i < mask.size(); ++i) {
    if (mask[i] == '*') return true;
    if (mask[i] == '?') continue;
    if (foldAscii(mask[i]) != foldAscii(name[i])) return false;
  }
  return i == mask.size() || mask[i] == '*';
}

}  // namespace tevor::store
