// Benchmarks of the catalogue store on a synthetic catalogue near the format's limits
// (19 classes, 12 parameters each, 4300 names, the used sections close to 64 KB each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/store/catalogue_file.hpp"
#include "app/store/names.hpp"
#include "tools/gen/large_catalogue.hpp"

namespace {

using namespace tevor::store;

const std::vector<uint8_t>& largeBytes() {
  static const std::vector<uint8_t> bytes =
      serializeCatalogue(tevor::gen::generateLargeCatalogue()).value();
  return bytes;
}

// Parsing the bytes: trailer, sections, every check, and the tables.
void BM_ParseLargeCatalogue(benchmark::State& state) {
  const auto& bytes = largeBytes();
  for (auto _ : state) {
    auto cat = parseCatalogue(bytes, "large.dat");
    if (!cat.ok()) state.SkipWithError(cat.message().c_str());
    benchmark::DoNotOptimize(cat);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseLargeCatalogue)->Unit(benchmark::kMicrosecond);

// Loading from a file, as start-up does (the file is in the page cache).
void BM_LoadLargeCatalogueFile(benchmark::State& state) {
  const std::string path = "/tmp/tevor-bench-" + std::to_string(::getpid()) + ".dat";
  if (!writeCatalogue(tevor::gen::generateLargeCatalogue(), path).ok()) {
    state.SkipWithError("cannot write the catalogue");
    return;
  }
  for (auto _ : state) {
    auto cat = loadCatalogue(path);
    if (!cat.ok()) state.SkipWithError(cat.message().c_str());
    benchmark::DoNotOptimize(cat);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadLargeCatalogueFile)->Unit(benchmark::kMicrosecond);

// Laying the tables over the buffers again, as after a change.
void BM_RebuildTables(benchmark::State& state) {
  Catalogue cat = parseCatalogue(largeBytes(), "large.dat").value();
  for (auto _ : state) {
    cat.rebuildTables();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RebuildTables)->Unit(benchmark::kMicrosecond);

// One name-mask scan over every element and equivalent-type name.
void BM_NameMaskScan(benchmark::State& state, const char* mask) {
  const Catalogue cat = parseCatalogue(largeBytes(), "large.dat").value();
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (std::string_view name : cat.elementNames) matches += matchNameMask(name, mask);
    for (std::string_view name : cat.equivalentNames) matches += matchNameMask(name, mask);
    benchmark::DoNotOptimize(matches);
  }
  state.counters["names"] =
      static_cast<double>(cat.elementNames.size() + cat.equivalentNames.size());
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK_CAPTURE(BM_NameMaskScan, prefix, "a?0*")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NameMaskScan, full_length, "??????????????")->Unit(benchmark::kMicrosecond);

// Serialising the whole catalogue, the first step of a save.
void BM_SerializeLargeCatalogue(benchmark::State& state) {
  const Catalogue cat = parseCatalogue(largeBytes(), "large.dat").value();
  for (auto _ : state) {
    auto bytes = serializeCatalogue(cat);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_SerializeLargeCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
