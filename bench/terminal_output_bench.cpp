// The terminal backend's output encoder and key decoder: time and bytes written for typical
// screen changes, next to a lower bound of the bytes those changes need (the changed cells'
// UTF-8 glyphs, one shortest move per run of changed cells, one shortest SGR per change of
// attribute along the runs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/output_encoder.hpp"

namespace {

using tevor::platform::Cell;
using namespace tevor::platform::terminal;
constexpr int kRows = 25;
constexpr int kCols = 80;
using Grid = std::vector<Cell>;

// A screen like the program's: a blue desktop, a framed window, text.
Grid baseScreen() {
  Grid g(kRows * kCols, Cell{0xB0, 0x17});
  for (int r = 2; r < 20; ++r) {
    for (int c = 5; c < 60; ++c) {
      const bool frame = r == 2 || r == 19 || c == 5 || c == 59;
      g[r * kCols + c] = Cell{static_cast<uint8_t>(frame ? 0xCD : 'a' + (r * 7 + c) % 26),
                              static_cast<uint8_t>(frame ? 0x1F : 0x70)};
    }
  }
  return g;
}

struct Change {
  int top, left, bottom, right;
  uint8_t attr;
};

Grid changed(const Grid& base, const Change& ch) {
  Grid g = base;
  for (int r = ch.top; r <= ch.bottom; ++r) {
    for (int c = ch.left; c <= ch.right; ++c) {
      g[r * kCols + c] = Cell{static_cast<uint8_t>('A' + (r + c) % 26), ch.attr};
    }
  }
  return g;
}

std::size_t lowerBound(const Grid& from, const Grid& to) {
  std::size_t bytes = 0;
  int attr = -1;
  for (int r = 0; r < kRows; ++r) {
    bool inRun = false;
    for (int c = 0; c < kCols; ++c) {
      const Cell& w = to[r * kCols + c];
      if (w == from[r * kCols + c]) {
        inRun = false;
        continue;
      }
      if (!inRun) bytes += 3;  // ESC [ G, the shortest move
      inRun = true;
      if (w.attr != attr) bytes += 3 + 1;  // ESC [ n m, the shortest SGR
      attr = w.attr;
      bytes += glyphUtf8(w.ch).size();
    }
  }
  return bytes;
}

void runChange(benchmark::State& state, const Change& ch, bool all) {
  const Grid before = baseScreen();
  const Grid after = changed(before, ch);
  std::string out;
  out.reserve(64 * 1024);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    EncoderState es;
    es.attr = 0x17;
    encodeChanges(out, before, after, kRows, kCols, all, EncoderOptions{}, es);
    benchmark::DoNotOptimize(out.data());
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["minimum"] =
      static_cast<double>(lowerBound(all ? Grid(kRows * kCols, Cell{0, 0xFF}) : before, after));
}

void BM_OneCell(benchmark::State& s) {
  runChange(s, {12, 40, 12, 40, 0x4E}, false);
}
void BM_OneRow(benchmark::State& s) {
  runChange(s, {24, 0, 24, 79, 0x30}, false);
}
void BM_Window(benchmark::State& s) {
  runChange(s, {6, 20, 17, 59, 0x1E}, false);
}
void BM_FullRepaint(benchmark::State& s) {
  runChange(s, {0, 0, -1, -1, 0}, true);
}
void BM_Unchanged(benchmark::State& s) {
  runChange(s, {0, 0, -1, -1, 0}, false);
}
BENCHMARK(BM_OneCell);
BENCHMARK(BM_OneRow);
BENCHMARK(BM_Window);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_Unchanged);

// Typing and cursor keys as a terminal sends them, 64 KB per run.
void BM_DecodeKeys(benchmark::State& state) {
  std::string input;
  while (input.size() < 64 * 1024) {
    input += "abc\xc3\xa9\x1b[A\x1b[1;5D\x1bOP\x1b[5;5~\x1bo\r\x1b[97;5u";
  }
  std::size_t keys = 0;
  for (auto _ : state) {
    KeyDecoder d;
    d.feed(input);
    while (d.hasEvent()) {
      d.nextEvent();
      ++keys;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

BENCHMARK_MAIN();
