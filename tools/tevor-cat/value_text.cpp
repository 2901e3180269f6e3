// Parameter value texts for tevor-cat.
#include "tools/tevor-cat/value_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/store/records.hpp"

namespace tevor::cat {

std::string formatValue(int32_t stored, int8_t decimals) {
  double x = stored;
  for (int k = 0; k < decimals; ++k) x *= 0.1;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", x);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

TypedValue parseValue(std::string_view typed, int8_t decimals) {
  TypedValue result;
  std::string text;
  for (char c : typed) {
    if (c != ' ') text.push_back(c);
  }
  // The same characters the program's number fields accept: one sign before the digits, one
  // point after at least one digit.
  bool digit = false, point = false, sign = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && digit && !point) {
      point = true;
    } else if ((c == '+' || c == '-') && !digit && !sign) {
      sign = true;
    } else {
      result.error = "\"" + std::string(typed) + "\" is not a number (character " +
                     std::to_string(i + 1) + ", '" + std::string(1, c) + "')";
      return result;
    }
  }
  double x = std::strtod(text.c_str(), nullptr);
  for (int k = 0; k < decimals; ++k) x *= 10.0;
  const double rounded = std::round(x);
  if (!(rounded > static_cast<double>(store::NoValue)) || rounded > 2147483647.0) {
    result.error = "\"" + std::string(typed) + "\" is out of range for " +
                   std::to_string(decimals) + " decimal places";
    return result;
  }
  result.ok = true;
  result.stored = static_cast<int32_t>(rounded);
  return result;
}

}  // namespace tevor::cat
