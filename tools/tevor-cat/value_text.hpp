// Parameter values as tevor-cat reads and writes them: the display text of a stored number and
// the stored number of a typed text, by the same rules as the program's data sheet and forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevor::cat {

// The display text of a stored value with the given decimal places ("1.23" for 123 and 2).
std::string formatValue(int32_t stored, int8_t decimals);

// A typed number converted to its stored form, or an error message.
struct TypedValue {
  bool ok = false;
  int32_t stored = 0;
  std::string error;
};
TypedValue parseValue(std::string_view text, int8_t decimals);

}  // namespace tevor::cat
