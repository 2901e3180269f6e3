// tevor-gen: writes a synthetic catalogue near the format's limits to the path given.
// Usage: tevor-gen OUTPUT [SEED]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/store/catalogue_file.hpp"
#include "tools/gen/large_catalogue.hpp"

namespace {
constexpr const char* kUsage =
    "usage: tevor-gen OUTPUT [SEED]\n"
    "Writes a synthetic catalogue near the format's limits (19 classes of 12 parameters,\n"
    "about 4300 names) to OUTPUT; the same SEED always gives the same bytes.\n";
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option is never taken for the output's name.
  if (argc < 2 || argc > 3 || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  tevor::gen::LargeCatalogueOptions options;
  if (argc == 3) options.seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const auto catalogue = tevor::gen::generateLargeCatalogue(options);
  const auto status = tevor::store::writeCatalogue(catalogue, argv[1]);
  if (!status.ok()) {
    std::fprintf(stderr, "tevor-gen: %s\n", status.message.c_str());
    return 1;
  }
  return 0;
}
