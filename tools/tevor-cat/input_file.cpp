// Reading an input file whole through a binary stream.
#include "tools/tevor-cat/input_file.hpp"

#include <fstream>
#include <sstream>

namespace tevor::cat {

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::optional<std::string> readInputFile(const std::string& path, Diagnostics& diag) {
  auto text = readWholeFile(path);
  if (!text) diag.error(path, "", "cannot read the file");
  return text;
}

}  // namespace tevor::cat
