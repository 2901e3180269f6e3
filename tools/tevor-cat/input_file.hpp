// Reading an input file of tevor-cat (JSON, CSV, text) whole, as bytes.
#pragma once

#include <optional>
#include <string>

#include "tools/tevor-cat/diagnostics.hpp"

namespace tevor::cat {

// The file's bytes; nullopt when it cannot be opened.
std::optional<std::string> readWholeFile(const std::string& path);

// The same, with "cannot read the file" reported for the path when it cannot be opened.
std::optional<std::string> readInputFile(const std::string& path, Diagnostics& diag);

}  // namespace tevor::cat
