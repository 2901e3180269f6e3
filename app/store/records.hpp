// The fixed-size records of the catalogue file and read-only views over a section's bytes.
// Records are little-endian and unaligned in the buffers, so a view decodes each one on access.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace tevor::store {

using ValueSlot = uint16_t;
inline constexpr int32_t NoValue = INT32_MIN;     // 0x80000000: no numeric value
inline constexpr ValueSlot kNoTextSlot = 0xFFFF;  // a text parameter without a text
inline constexpr uint8_t kNoIndex = 0xFF;         // no package, explanation or pinout

// Section 3, 4 bytes.
struct ElementRecord {
  uint8_t classIndex = 0;
  uint8_t packageIndex = kNoIndex;
  uint8_t explanationIndex = kNoIndex;
  uint8_t pinoutIndex = kNoIndex;
  bool operator==(const ElementRecord&) const = default;
};

// Section 4, 8 bytes: entry g covers parameters 3g, 3g+1 and 3g+2.
struct ElementTriplets {
  std::array<uint16_t, 4> triplet{};
  bool operator==(const ElementTriplets&) const = default;
};

// Section 5, 6 bytes.
struct ValueTriplet {
  std::array<ValueSlot, 3> slot{};
  bool operator==(const ValueTriplet&) const = default;
};

// Section 7, 3 bytes.
struct EquivalentRecord {
  uint8_t classIndex = 0;
  uint16_t baseElement = 0;
  bool operator==(const EquivalentRecord&) const = default;
};

inline uint16_t readU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void writeU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// How each record type sits in its section.
template <typename T>
struct RecordCodec;

template <>
struct RecordCodec<ElementRecord> {
  static constexpr std::size_t kSize = 4;
  static ElementRecord decode(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
  static void encode(const ElementRecord& r, uint8_t* p) {
    p[0] = r.classIndex;
    p[1] = r.packageIndex;
    p[2] = r.explanationIndex;
    p[3] = r.pinoutIndex;
  }
};

template <>
struct RecordCodec<ElementTriplets> {
  static constexpr std::size_t kSize = 8;
  static ElementTriplets decode(const uint8_t* p) {
    return {{readU16(p), readU16(p + 2), readU16(p + 4), readU16(p + 6)}};
  }
  static void encode(const ElementTriplets& t, uint8_t* p) {
    for (int g = 0; g < 4; ++g) writeU16(p + 2 * g, t.triplet[g]);
  }
};

template <>
struct RecordCodec<ValueTriplet> {
  static constexpr std::size_t kSize = 6;
  static ValueTriplet decode(const uint8_t* p) {
    return {{readU16(p), readU16(p + 2), readU16(p + 4)}};
  }
  static void encode(const ValueTriplet& t, uint8_t* p) {
    for (int s = 0; s < 3; ++s) writeU16(p + 2 * s, t.slot[s]);
  }
};

template <>
struct RecordCodec<EquivalentRecord> {
  static constexpr std::size_t kSize = 3;
  static EquivalentRecord decode(const uint8_t* p) { return {p[0], readU16(p + 1)}; }
  static void encode(const EquivalentRecord& r, uint8_t* p) {
    p[0] = r.classIndex;
    writeU16(p + 1, r.baseElement);
  }
};

template <>
struct RecordCodec<int32_t> {
  static constexpr std::size_t kSize = 4;
  static int32_t decode(const uint8_t* p) { return static_cast<int32_t>(readU32(p)); }
  static void encode(int32_t v, uint8_t* p) { writeU32(p, static_cast<uint32_t>(v)); }
};

template <>
struct RecordCodec<int8_t> {
  static constexpr std::size_t kSize = 1;
  static int8_t decode(const uint8_t* p) { return static_cast<int8_t>(p[0]); }
  static void encode(int8_t v, uint8_t* p) { p[0] = static_cast<uint8_t>(v); }
};

// The first size() records of a section buffer, decoded on access. Valid while the buffer is
// not reallocated (Catalogue::rebuildTables renews it).
template <typename T>
class RecordTable {
 public:
  static constexpr std::size_t kRecordSize = RecordCodec<T>::kSize;

  RecordTable() = default;
  RecordTable(const uint8_t* data, std::size_t count) : data_(data), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Precondition: i < size().
  T operator[](std::size_t i) const { return RecordCodec<T>::decode(data_ + i * kRecordSize); }

 private:
  const uint8_t* data_ = nullptr;
  std::size_t count_ = 0;
};

// The strings of a section buffer laid end to end, each with its terminator: string i runs from
// offset start(i) to the terminator before start(i + 1). Four bytes a string, where a
// string_view would take sixteen. Valid while the buffer is not reallocated.
class StringTable {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const StringTable* table, std::size_t i) : table_(table), i_(i) {}
    std::string_view operator*() const { return (*table_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const StringTable* table_ = nullptr;
    std::size_t i_ = 0;
  };

  StringTable() = default;
  // An empty table whose first string would start at offset first of data.
  StringTable(const uint8_t* data, std::size_t first)
      : data_(data), starts_{static_cast<uint32_t>(first)} {}

  // Adds the string that ends with the terminator at offset nul.
  void add(std::size_t nul) { starts_.push_back(static_cast<uint32_t>(nul + 1)); }
  void reserve(std::size_t n) { starts_.reserve(n + 1); }

  std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  // Precondition: i < size().
  std::string_view operator[](std::size_t i) const {
    return {reinterpret_cast<const char*>(data_) + starts_[i], starts_[i + 1] - starts_[i] - 1};
  }
  std::string_view back() const { return (*this)[size() - 1]; }
  // The offset behind the last string's terminator (where the next one would start).
  std::size_t endOffset() const { return starts_.empty() ? 0 : starts_.back(); }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  const uint8_t* data_ = nullptr;
  std::vector<uint32_t> starts_;
};

}  // namespace tevor::store
