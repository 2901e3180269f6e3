// tevor-gen: writes a synthetic catalogue near the format's limits to the path given.
// Usage: tevor-gen OUTPUT [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/store/catalogue_file.hpp"
#include "tools/gen/large_catalogue.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tevor-gen OUTPUT [SEED]\n");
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
