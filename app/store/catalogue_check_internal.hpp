// Shared by the loader and the checker: locating the sections of a file's bytes and checking
// them, optionally stopping at the first malformed problem.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/store/catalogue.hpp"
#include "app/store/catalogue_check.hpp"

namespace tevor::store::detail {

// Checks bytes; with stopAtFirst only the first malformed problem is collected (no invariants).
// When out is given and the sections could be located, it receives the catalogue with its
// tables built (meaningful only when no malformed problem was found).
std::vector<Problem> checkBytes(std::span<const uint8_t> bytes, bool stopAtFirst, Catalogue* out);

}  // namespace tevor::store::detail
