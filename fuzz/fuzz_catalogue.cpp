// Fuzz target for the catalogue loader: any bytes are parsed; an accepted file must serialise
// back to the very same bytes, every lookup over it must stay inside its buffers, and the
// checker must agree with the loader about whether the file is malformed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/store/catalogue_check.hpp"
#include "app/store/catalogue_file.hpp"
#include "app/store/names.hpp"

using namespace tevor::store;

namespace {

// Touches every table entry and lookup so that the sanitizers see any read outside a buffer.
std::size_t walk(const Catalogue& cat) {
  std::size_t sum = cat.title.size();
  for (std::size_t c = 0; c < cat.classCount(); ++c) {
    const ClassRecord& cls = cat.classTable[c];
    for (std::size_t i = 0; i < cls.paramNames.size(); ++i) {
      sum += cls.paramNames[i].size() + cls.paramUnits[i].size() + cls.paramTitles[i].size() +
             cls.paramHelps[i].size() + static_cast<std::size_t>(cls.paramDecimals[i] & 1);
    }
    sum += cat.className(c).size();
  }
  for (std::size_t e = 0; e < cat.elementCount(); ++e) {
    sum += cat.elementName(e).size();
    if (const auto p = cat.elementPackage(e)) sum += p->name.size() + p->material.size();
    if (const auto x = cat.elementExplanation(e)) sum += x->size();
    if (const auto x = cat.elementPinout(e)) sum += x->size();
    for (std::size_t i = 0; i < 12; ++i) {
      const ValueSlot slot = cat.valueSlot(e, i);
      sum += static_cast<std::size_t>(cat.numericValue(slot) & 1);
      if (const auto t = cat.textValue(slot)) sum += t->size();
    }
    sum += matchNameMask(cat.elementName(e), "B?5*") ? 1 : 0;
  }
  for (std::size_t j = 0; j < cat.equivalentCount(); ++j) {
    sum +=
        cat.equivalentName(j).size() + cat.countEquivalents(cat.equivalentRecords[j].baseElement);
  }
  return sum;
}

}  // namespace

// Undefined behaviour is a finding too: stop at the first report instead of going on.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto problems = checkCatalogueBytes(bytes);
  const bool malformed = std::any_of(problems.begin(), problems.end(), [](const Problem& p) {
    return p.kind == ProblemKind::kMalformed;
  });
  const auto parsed = parseCatalogue(bytes, "fuzz.dat");
  if (parsed.ok() == malformed) std::abort();  // loader and checker disagree
  if (!parsed.ok()) return 0;
  volatile std::size_t sink = walk(parsed.value());
  (void)sink;
  const auto written = serializeCatalogue(parsed.value());
  if (!written.ok()) std::abort();
  if (!std::equal(written.value().begin(), written.value().end(), bytes.begin(), bytes.end())) {
    std::abort();  // an accepted file must be written back byte for byte
  }
  // A copy rebuilds its tables over its own buffers and must give the same bytes.
  const Catalogue copy = parsed.value();
  if (serializeCatalogue(copy).value() != written.value()) std::abort();
  return 0;
}
