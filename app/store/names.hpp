// Name comparison as the catalogue uses it: only the ASCII letters a-z and A-Z are folded,
// every other byte (code page 437 letters above 127 included) must be equal; sorting compares
// unsigned bytes. Also the name/mask matcher of the element lists and the name search.
#pragma once

#include <string_view>

namespace tevor::store {

// 'a'-'z' as 'A'-'Z'; every other byte unchanged.
constexpr char foldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Equal with the ASCII letters folded.
bool namesEqual(std::string_view a, std::string_view b);
// name begins with prefix (ASCII letters folded, prefix compared over its own length).
bool nameBeginsWith(std::string_view name, std::string_view prefix);
// Sorting order: byte by byte as unsigned values, a shorter name before its extensions.
// Negative, zero or positive.
int compareNames(std::string_view a, std::string_view b);
// "*" ends the mask with a match, "?" matches one character, other characters must be equal
// with the ASCII letters folded; a mask matches every name that begins with it.
bool matchNameMask(std::string_view name, std::string_view mask);

}  // namespace tevor::store
