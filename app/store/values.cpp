// Parameter value formatting, checking and conversion.
#include "app/store/values.hpp"

#include "app/store/catalogue.hpp"

#include <charconv>
#include <cmath>

namespace tevor::store {

std::string formatScaledValue(int32_t v, int8_t k) {
  // Up to six places the scaled double lies so near v's exact decimal value that the six-place
  // rounding shows that value's digits: they are written from the integer.
  if (k <= 6) return formatExactValue(v, k);
  double x = static_cast<double>(v);
  for (int i = 0; i < k; ++i) x *= 0.1;
  // Six places, as printf's %f writes them (to_chars with a precision is specified so), at a
  // fraction of its cost: a data sheet or a comparison table formats dozens at every key.
  char buf[64];  // an int32_t in fixed notation with six places fits
  const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
  std::string text(buf, written.ptr);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

std::string formatExactValue(int32_t v, int8_t k) {
  if (k <= 0) return std::to_string(v);
  const int64_t wide = v;
  std::string digits = std::to_string(wide < 0 ? -wide : wide);
  const auto places = static_cast<std::size_t>(k);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return v < 0 ? "-" + digits : digits;
}

int16_t checkNumberText(std::string& text) {
  bool digitSeen = false;
  bool pointSeen = false;
  bool signSeen = false;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && text[pos] == ' ') text.erase(pos, 1);
    if (pos >= text.size()) return -1;
    const char ch = text[pos];
    if (ch == '.') {
      if (pointSeen || !digitSeen) return static_cast<int16_t>(pos);
      pointSeen = true;
    } else if (ch == '+' || ch == '-') {
      if (signSeen || digitSeen) return static_cast<int16_t>(pos);
      signSeen = true;
    } else if (ch >= '0' && ch <= '9') {
      digitSeen = true;
    } else {
      return static_cast<int16_t>(pos);
    }
    ++pos;
  }
}

namespace {

// Length of the longest prefix of s of the form digits [. digits] [e [sign] digits] that holds
// at least one digit in the mantissa, or 0.
std::size_t numberPrefix(std::string_view s) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    while (j < s.size() && isDigit(s[j])) ++j, ++digits;
    if (digits > 0) i = j;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expStart = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    if (j > expStart) i = j;
  }
  return i;
}

}  // namespace

double parseScaledValue(std::string_view text, int8_t k) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view rest = text.substr(pos);
  const std::size_t len = numberPrefix(rest);
  double x = 0.0;
  if (len > 0) {
    // from_chars is locale-independent, unlike strtod; out-of-range gives the clamped value.
    const auto r = std::from_chars(rest.data(), rest.data() + len, x);
    if (r.ec == std::errc::result_out_of_range) x = HUGE_VAL;
    if (negative) x = -x;
  }
  for (int i = 0; i < k; ++i) x *= 10.0;
  return x;
}

std::optional<int32_t> toStoredValue(std::string_view text, int8_t k) {
  const double x = std::round(parseScaledValue(text, k));
  if (!(x > static_cast<double>(INT32_MIN) && x <= static_cast<double>(INT32_MAX))) {
    return std::nullopt;
  }
  return static_cast<int32_t>(x);
}

std::string formatParameterValue(const Catalogue& cat, int e, int i, int c) {
  if (c < 0 || static_cast<std::size_t>(c) >= cat.classCount() || e < 0 || i < 0) return {};
  const ClassRecord& cls = cat.classTable[c];
  const std::size_t n = cls.taken();
  const auto param = static_cast<std::size_t>(i);
  const auto element = static_cast<std::size_t>(e);
  if (param < n) {
    const ValueSlot slot = cat.valueSlot(element, param);
    if (cls.isTextParameter(param)) {
      if (slot == kNoTextSlot) return {};
      return std::string(cat.textValue(slot).value_or(std::string_view{}));
    }
    const int32_t v = cat.numericValue(slot);
    if (v == NoValue) return {};
    return formatScaledValue(v, cls.paramDecimals[param]);
  }
  // The package rows are empty, the pinout row included, when the element has no package.
  const auto package = cat.elementPackage(element);
  if (!package) return {};
  switch (param - n) {
    case 0:
      return std::string(package->design);
    case 1:
      return std::string(package->material);
    case 2:
      return std::string(package->name);
    case 3:
      return std::string(cat.elementPinout(element).value_or(std::string_view{}));
    default:
      return {};
  }
}

}  // namespace tevor::store
