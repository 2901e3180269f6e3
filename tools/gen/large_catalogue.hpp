// Deterministic synthetic catalogues near the format's limits, for benchmarks and stress tests:
// 19 classes of 12 parameters, about 4300 names, every used section close to but under the
// 65485 bytes that still leave the old program its 50 bytes of growth room.
#pragma once

#include <cstdint>

#include "app/store/catalogue.hpp"

namespace tevor::gen {

struct LargeCatalogueOptions {
  uint32_t seed = 1;
  int elements = 3700;
  int equivalents = 600;
};

// The same options always give the same catalogue, tables built.
store::Catalogue generateLargeCatalogue(const LargeCatalogueOptions& options = {});

}  // namespace tevor::gen
