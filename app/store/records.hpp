// The fixed-size records of the catalogue file and read-only views over a section's bytes.
// Records are little-endian and unaligned in the buffers, so a view decodes each one on access.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

}  // namespace tevor::store
