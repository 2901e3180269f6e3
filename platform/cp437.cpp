// Run-time conversions between UTF-8 and code page 437.
#include "platform/cp437.hpp"

#include <cstdio>

namespace tevor::platform {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Reverse table for the bytes 0x80-0xFF and the control glyphs, built once.
struct ReverseTable {
  struct Entry {
    char32_t cp;
    uint8_t byte;
  };
  std::array<Entry, 256 + kCp437Aliases.size()> entries{};
  std::size_t size = 0;
  ReverseTable() {
    for (int b = 1; b < 256; ++b) {
      if (b >= 0x20 && b < 0x7F) continue;
      entries[size++] = {kCp437Glyphs[b], static_cast<uint8_t>(b)};
    }
    for (const auto& a : kCp437Aliases) entries[size++] = {a.codePoint, a.byte};
  }
  int find(char32_t cp) const {
    if (cp < 0x80) return static_cast<int>(cp);
    for (std::size_t i = 0; i < size; ++i) {
      if (entries[i].cp == cp) return entries[i].byte;
    }
    return -1;
  }
};

const ReverseTable& reverseTable() {
  static const ReverseTable table;
  return table;
}

}  // namespace

Cp437Conversion utf8ToCp437(std::string_view utf8) {
  Cp437Conversion result;
  result.bytes.reserve(utf8.size());
  const ReverseTable& table = reverseTable();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const long cp = decodeUtf8(utf8, pos);
    if (cp < 0) {
      result.ok = false;
      result.errorAt = start;
      char buf[64];
      std::snprintf(buf, sizeof buf, "malformed UTF-8 at byte %zu", start);
      result.error = buf;
      return result;
    }
    const int b = table.find(static_cast<char32_t>(cp));
    if (b < 0) {
      result.ok = false;
      result.errorAt = start;
      std::string ch;
      appendUtf8(ch, static_cast<char32_t>(cp));
      char buf[96];
      std::snprintf(buf, sizeof buf, "character '%s' (U+%04lX) is not in code page 437", ch.c_str(),
                    static_cast<unsigned long>(cp));
      result.error = buf;
      return result;
    }
    result.bytes += static_cast<char>(b);
  }
  return result;
}

std::string cp437ToUtf8(std::string_view cp437, ControlBytes controls) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    const bool control = b < 0x20 || b == 0x7F;
    if (b < 0x80 && (!control || controls == ControlBytes::kKeep)) {
      out += c;
    } else {
      appendUtf8(out, kCp437Glyphs[b]);
    }
  }
  return out;
}

}  // namespace tevor::platform
