// Checks of a catalogue file's bytes. The loader refuses a file on its first malformed problem;
// the checker (tevor-cat check) lists every problem, malformed ones and breaches of the
// invariants of a well-formed catalogue that the loader tolerates as the reading rules do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tevor::store {

enum class ProblemKind : uint8_t {
  kMalformed,  // the loader refuses the file
  kInvariant,  // the file loads, but is not as the program itself would write it
};

struct Problem {
  ProblemKind kind = ProblemKind::kMalformed;
  std::string message;  // English, without the file name
};

// Every problem of the file, in the order the loader meets them. Empty for a well-formed file.
std::vector<Problem> checkCatalogueBytes(std::span<const uint8_t> bytes);

// The first malformed problem only (what the loader checks), or an empty vector.
std::vector<Problem> firstMalformedProblem(std::span<const uint8_t> bytes);

}  // namespace tevor::store
