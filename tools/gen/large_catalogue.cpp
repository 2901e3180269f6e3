// Builds the synthetic catalogue section by section, straight into the buffers: pools of values,
// triplets and texts sized to fill their sections, and elements drawing from them at random.
#include "tools/gen/large_catalogue.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace tevor::gen {

using namespace tevor::store;

namespace {

constexpr std::size_t kSectionBudget = kMaxSectionSize - kGrowthRoom;  // 65485

// xorshift32: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t below(uint32_t n) { return next() % n; }
  char letter() { return static_cast<char>('A' + below(26)); }

 private:
  uint32_t state_;
};

// A string section: strings appended while they fit the budget.
struct StringSection {
  std::vector<uint8_t> bytes;
  uint16_t count = 0;
  bool add(const std::string& s) {
    if (bytes.size() + s.size() + 1 > kSectionBudget || count == 0xFFFF) return false;
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
    ++count;
    return true;
  }
};

std::string text(Random& rnd, std::size_t length, const char* prefix = "") {
  std::string s = prefix;
  while (s.size() < length) s += (rnd.below(6) == 0) ? ' ' : rnd.letter();
  return s;
}

// Fills a string section with strings of the given length up to its budget.
StringSection filled(Random& rnd, std::size_t length, const char* prefix) {
  StringSection sec;
  while (sec.add(text(rnd, length, prefix))) {
  }
  return sec;
}

void put(Catalogue& cat, int k, StringSection sec) {
  cat.setSection(k, std::move(sec.bytes), sec.count);
}

}  // namespace

Catalogue generateLargeCatalogue(const LargeCatalogueOptions& options) {
  Random rnd(options.seed);
  Catalogue cat;
  constexpr int kClasses = kMaxClasses;
  constexpr int kParams = kMaxParams;
  constexpr int kNumericParams = 10;  // parameters 10 and 11 are text parameters

  StringSection title;
  title.add("Synthetic catalogue near the format's limits");
  put(cat, kSecTitle, std::move(title));

  StringSection classNames, classHelps, paramNames, paramUnits;
  std::vector<uint8_t> paramCounts, decimals, helpIndexes;
  for (int c = 0; c < kClasses; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "Class %02d %s", c, text(rnd, 8).c_str());
    classNames.add(name);
    classHelps.add(text(rnd, kSectionBudget / kClasses - 1, name));
    paramCounts.push_back(kParams);
    for (int i = 0; i < kParams; ++i) {
      paramNames.add(text(rnd, 12, "P"));
      static const char* const kUnits[] = {"V", "mA", "mW", "MHz", "pF", "ns", "C", "ohm"};
      paramUnits.add(i < kNumericParams ? kUnits[rnd.below(8)] : " ");
      decimals.push_back(static_cast<uint8_t>(rnd.below(4)));
      helpIndexes.push_back(static_cast<uint8_t>(rnd.below(128)));
    }
  }

  StringSection explanations = filled(rnd, 80, "Explanation ");
  StringSection titles = filled(rnd, 80, "Title ");
  StringSection helps = filled(rnd, 80, "Help ");
  StringSection texts = filled(rnd, 14, "T");
  StringSection materials = filled(rnd, 14, "M");
  StringSection designs = filled(rnd, 14, "D");
  StringSection packages = filled(rnd, 14, "K");

  // Numbers: NoValue first, then distinct values up to the budget.
  std::vector<uint8_t> numbers;
  const std::size_t numberCount = kSectionBudget / 4;
  for (std::size_t i = 0; i < numberCount; ++i) {
    uint8_t b[4];
    const int32_t v = i == 0 ? NoValue : static_cast<int32_t>(i * 7919 - 250000);
    RecordCodec<int32_t>::encode(v, b);
    numbers.insert(numbers.end(), b, b + 4);
  }

  // Triplets: numeric ones for groups 0-2, (numeric, text, text) ones for group 3.
  const std::size_t tripletCount = kSectionBudget / 6;
  const std::size_t mixedCount = tripletCount / 6;
  std::vector<uint8_t> triplets;
  for (std::size_t t = 0; t < tripletCount; ++t) {
    const bool mixed = t < mixedCount;
    ValueTriplet v;
    v.slot[0] = static_cast<ValueSlot>(rnd.below(static_cast<uint32_t>(numberCount)));
    for (int s = 1; s < 3; ++s) {
      v.slot[s] = mixed ? (rnd.below(20) == 0 ? kNoTextSlot
                                              : static_cast<ValueSlot>(rnd.below(texts.count)))
                        : static_cast<ValueSlot>(rnd.below(static_cast<uint32_t>(numberCount)));
    }
    uint8_t b[6];
    RecordCodec<ValueTriplet>::encode(v, b);
    triplets.insert(triplets.end(), b, b + 6);
  }

  // Elements, then equivalent types; names are unique by their serial number.
  std::vector<uint8_t> elements, elementTriplets, equivalents;
  StringSection names;
  const auto oneByte = [&](uint32_t n) {
    return static_cast<uint8_t>(rnd.below(8) == 0 ? kNoIndex : rnd.below(std::min(n, 255u)));
  };
  for (int e = 0; e < options.elements; ++e) {
    const ElementRecord r{static_cast<uint8_t>(rnd.below(kClasses)), oneByte(packages.count),
                          oneByte(explanations.count), oneByte(texts.count)};
    uint8_t b[8];
    RecordCodec<ElementRecord>::encode(r, b);
    elements.insert(elements.end(), b, b + 4);
    ElementTriplets t;
    for (int g = 0; g < 3; ++g) {
      t.triplet[g] = static_cast<uint16_t>(mixedCount + rnd.below(tripletCount - mixedCount));
    }
    t.triplet[3] = static_cast<uint16_t>(rnd.below(mixedCount));
    RecordCodec<ElementTriplets>::encode(t, b);
    elementTriplets.insert(elementTriplets.end(), b, b + 8);
    char name[16];
    std::snprintf(name, sizeof name, "%c%c%05d%s", rnd.letter(), rnd.letter(), e,
                  text(rnd, 7).c_str());
    names.add(name);
  }
  for (int j = 0; j < options.equivalents; ++j) {
    const EquivalentRecord r{static_cast<uint8_t>(rnd.below(kClasses)),
                             static_cast<uint16_t>(rnd.below(options.elements))};
    uint8_t b[3];
    RecordCodec<EquivalentRecord>::encode(r, b);
    equivalents.insert(equivalents.end(), b, b + 3);
    char name[16];
    std::snprintf(name, sizeof name, "EQ%05d%s", j, text(rnd, 7).c_str());
    names.add(name);
  }

  const auto records = [](std::size_t bytes, std::size_t size) {
    return static_cast<uint16_t>(bytes / size);
  };
  put(cat, kSecClassNames, std::move(classNames));
  put(cat, kSecExplanations, std::move(explanations));
  cat.setSection(kSecElements, elements, records(elements.size(), 4));
  cat.setSection(kSecElementTriplets, elementTriplets, records(elementTriplets.size(), 8));
  cat.setSection(kSecValueTriplets, triplets, records(triplets.size(), 6));
  put(cat, kSecNames, std::move(names));
  cat.setSection(kSecEquivalents, equivalents, records(equivalents.size(), 3));
  cat.setSection(kSecNumbers, numbers, records(numbers.size(), 4));
  cat.setSection(kSecParamCounts, paramCounts, 0);
  put(cat, kSecParamNames, std::move(paramNames));
  cat.sectionCount[kSecParamNames] = 0;  // counts the program does not read stay 0
  put(cat, kSecParamUnits, std::move(paramUnits));
  cat.sectionCount[kSecParamUnits] = 0;
  cat.setSection(kSecDecimals, decimals, 0);
  cat.setSection(kSecHelpIndexes, helpIndexes, 0);
  put(cat, kSecTexts, std::move(texts));
  put(cat, kSecMaterials, std::move(materials));
  put(cat, kSecDesigns, std::move(designs));
  put(cat, kSecPackageNames, std::move(packages));
  put(cat, kSecParamTitles, std::move(titles));
  put(cat, kSecParamHelps, std::move(helps));
  put(cat, kSecClassHelps, std::move(classHelps));
  cat.rebuildTables();
  return cat;
}

}  // namespace tevor::gen
