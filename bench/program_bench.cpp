// The whole program measured against ncurses, side by side in one run:
// - terminal output: the screen images of a scripted run (main screen, class menu, a list of 1500
//   elements walked with the cursor keys, data sheets paged with Ctrl-PgDn, a comparison table
//   scrolled sideways), sent by tevor's output encoder and by ncurses (newterm on a file,
//   xterm-256color); each stream is replayed in libvterm and counts only if it shows every image;
// - keystroke cost: CPU time per key of the same run on the headless screen (Google Benchmark);
// - start-up: exec to the first complete frame on a pseudo-terminal with the largest catalogue,
//   next to a minimal ncurses program drawing the same screen; tevor's peak memory there.
// The closing summary lines go to standard output and to summary.txt beside the executable.
#include <benchmark/benchmark.h>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/store/catalogue_file.hpp"
#include "fuzz/program_harness.hpp"
#include "platform/terminal/output_encoder.hpp"
#include "tests/app/browse/browse_fixture.hpp"
#include "tests/soak/frame_compare.hpp"
#include "tools/gen/large_catalogue.hpp"

namespace {

using namespace tevor;
namespace fs = std::filesystem;
namespace k = platform::keys;
using platform::Cell;
using Frame = std::vector<Cell>;

constexpr int kRows = 25;
constexpr int kCols = 80;

fs::path g_binDir;  // where this executable, tevor and ncurses_screen are

// The largest catalogue tevor-gen makes, with the first 1500 elements moved into class 0 so that
// one class lists the most rows an element list holds.
void writeBenchCatalogue(const fs::path& path) {
  store::Catalogue cat = gen::generateLargeCatalogue();
  std::vector<uint8_t>& records = cat.sectionData[store::kSecElements];
  for (std::size_t e = 0; e < 1500 && e * 4 < records.size(); ++e) records[e * 4] = 0;
  cat.rebuildTables();
  const store::Status status = store::writeCatalogue(cat, path.string());
  if (!status.ok()) {
    std::fprintf(stderr, "bench: %s\n", status.message.c_str());
    std::exit(1);
  }
}

// The scripted run's keys.
std::vector<uint16_t> scriptedKeys() {
  std::vector<uint16_t> keys;
  const auto add = [&](uint16_t key, int times = 1) { keys.insert(keys.end(), times, key); };
  add(k::kAltO);   // the class menu
  add(k::kEnter);  // class 0: 1500 elements
  add(k::kDown, 40);
  add(k::kRight, 6);
  add(k::kPgDn, 6);
  add(k::kUp, 20);
  add(k::kLeft, 3);
  add(k::kEnter);  // a data sheet, then the next ones
  add(k::kCtrlPgDn, 30);
  add(k::kEsc);
  add(k::kHome);
  for (int i = 0; i < 12; ++i) add(' '), add(k::kRight);  // twelve elements marked
  add(k::kF10);                                           // the comparison table
  add(k::kRight, 16);
  add(k::kDown, 14);
  add(k::kLeft, 16);
  add(k::kEsc);
  add(k::kEsc);
  add(k::kEsc);
  add(k::kAltX);
  return keys;
}

// Runs the scripted run on the headless screen; returns the screen at every key wait.
struct ScriptedRun {
  std::vector<Frame> frames;
  std::size_t keys = 0;
};
ScriptedRun runScript(harness::ProgramHarness& program, const std::vector<uint16_t>& keys,
                      bool keepFrames, double* cpuSecondsOfKeys = nullptr) {
  ScriptedRun out;
  harness::FeedingScreen screen(kRows, kCols, true);
  std::size_t next = 0;
  timespec first{};
  const auto feed = [&](platform::HeadlessScreen& s) {
    if (next == 0) clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &first);
    if (keepFrames) {
      Frame f(kRows * kCols);
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) f[r * kCols + c] = s.cell(r, c);
      }
      out.frames.push_back(std::move(f));
    }
    if (next < keys.size()) harness::pushTerminalKey(s, keys[next++]);
  };
  program.run(feed, screen);
  timespec last{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &last);
  out.keys = next;
  if (cpuSecondsOfKeys != nullptr) {
    *cpuSecondsOfKeys = static_cast<double>(last.tv_sec - first.tv_sec) +
                        static_cast<double>(last.tv_nsec - first.tv_nsec) * 1e-9;
  }
  return out;
}

// ---- terminal output ----

std::string tevorStream(const std::vector<Frame>& frames, std::vector<std::size_t>& perFrame) {
  std::string out;
  Frame shown(kRows * kCols);
  platform::terminal::EncoderState state;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::size_t before = out.size();
    platform::terminal::encodeChanges(out, shown, frames[i], kRows, kCols, i == 0, {}, state);
    shown = frames[i];
    perFrame.push_back(out.size() - before);
  }
  return out;
}

// ncurses on a file: the preamble (set-up and the first clear) is left out of the counts, as
// tevor's terminal set-up is; every frame sets every cell and refreshes.
std::string ncursesStream(const std::vector<Frame>& frames, std::vector<std::size_t>& perFrame,
                          std::size_t& preamble) {
  const fs::path file = fs::temp_directory_path() / "tevor-bench-ncurses.out";
  std::setlocale(LC_ALL, "C.UTF-8");
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  FILE* out = std::fopen(file.c_str(), "w+");
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* scr = newterm("xterm-256color", out, in);
  set_term(scr);
  start_color();
  typeahead(-1);
  curs_set(0);
  leaveok(stdscr, TRUE);
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      init_extended_pair(1 + fg * 16 + bg, testing::ansiIndex(fg), testing::ansiIndex(bg));
    }
  }
  refresh();
  std::fflush(out);
  preamble = static_cast<std::size_t>(std::ftell(out));
  long last = std::ftell(out);
  for (const Frame& f : frames) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = f[r * kCols + c];
        wchar_t wch[2] = {
            static_cast<wchar_t>(testing::decodeGlyph(platform::terminal::glyphUtf8(cell.ch))), 0};
        cchar_t cc;
        const int pair = 1 + (cell.attr & 0x0F) * 16 + ((cell.attr >> 4) & 0x0F);
        setcchar(&cc, wch, A_NORMAL, 0, &pair);
        mvadd_wch(r, c, &cc);
      }
    }
    refresh();
    std::fflush(out);
    const long now = std::ftell(out);
    perFrame.push_back(static_cast<std::size_t>(now - last));
    last = now;
  }
  endwin();
  delscreen(scr);
  std::fclose(in);
  std::string bytes = harness::ProgramHarness::readFile(file);
  std::fclose(out);
  fs::remove(file);
  return bytes;
}

// Replays a stream frame by frame in libvterm; true when every frame shows its image.
bool rendersFrames(const std::string& stream, std::size_t preamble,
                   const std::vector<std::size_t>& perFrame, const std::vector<Frame>& frames,
                   const char* who) {
  testing::VtermScreen vt(kRows, kCols);
  std::size_t at = 0;
  vt.write(std::string_view(stream).substr(0, preamble));
  at = preamble;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    vt.write(std::string_view(stream).substr(at, perFrame[i]));
    at += perFrame[i];
    const std::string diff = testing::firstDifference(vt, frames[i], kRows, kCols);
    if (!diff.empty()) {
      std::printf("%s: frame %zu shows %s\n", who, i, diff.c_str());
      return false;
    }
  }
  return true;
}

struct OutputResult {
  bool valid = false;
  std::size_t tevorBytes = 0;
  std::size_t ncursesBytes = 0;
};

OutputResult measureOutput(const std::vector<Frame>& frames) {
  std::vector<std::size_t> tevorFrames, ncursesFrames;
  const std::string t = tevorStream(frames, tevorFrames);
  std::size_t preamble = 0;
  const std::string n = ncursesStream(frames, ncursesFrames, preamble);
  OutputResult r;
  r.tevorBytes = t.size();
  r.ncursesBytes = n.size() - preamble;
  const bool tevorOk = rendersFrames(t, 0, tevorFrames, frames, "tevor");
  const bool ncursesOk = rendersFrames(n, preamble, ncursesFrames, frames, "ncurses");
  r.valid = tevorOk && ncursesOk;
  std::printf(
      "\nterminal output, %zu frames of the scripted run (libvterm replay: tevor %s, "
      "ncurses %s)\n",
      frames.size(), tevorOk ? "same frames" : "DIFFERENT",
      ncursesOk ? "same frames" : "DIFFERENT");
  std::printf("%-8s %10s %10s %10s %10s\n", "", "total", "per frame", "first", "largest");
  const auto line = [&](const char* who, std::size_t total, const std::vector<std::size_t>& f) {
    std::printf("%-8s %10zu %10zu %10zu %10zu\n", who, total,
                total / std::max<std::size_t>(1, f.size()), f.empty() ? 0 : f[0],
                f.empty() ? 0 : *std::max_element(f.begin(), f.end()));
  };
  if (std::getenv("TEVOR_BENCH_FRAMES") != nullptr) {
    for (std::size_t i = 0; i < frames.size(); ++i)
      std::printf("frame %zu: %zu %zu\n", i, tevorFrames[i], ncursesFrames[i]);
    const std::size_t f = std::atoi(std::getenv("TEVOR_BENCH_FRAMES"));
    std::size_t a = 0, b = 0;
    for (std::size_t i = 0; i < f; ++i)
      a += tevorFrames[i], b += ncursesFrames[i] + (i == 0 ? preamble : 0);
    std::string x = t.substr(a, tevorFrames[f]), y = n.substr(b, ncursesFrames[f]);
    for (auto* z : {&x, &y}) {
      for (char& ch : *z)
        if (ch == 27) ch = '~';
      std::printf("[%s]\n", z->c_str());
    }
  }
  line("tevor", r.tevorBytes, tevorFrames);
  line("ncurses", r.ncursesBytes, ncursesFrames);
  return r;
}

// ---- start-up on a pseudo-terminal ----

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

struct StartupResult {
  double seconds = -1;  // -1: the frame never came
  double peakRssMb = 0;
};

// Starts argv in dir on a fresh 80 x 25 pty whose other end is libvterm (which answers the
// terminal queries as a terminal does) and waits until it shows frame's characters.
StartupResult timeToFirstFrame(const fs::path& dir, const std::vector<std::string>& argv,
                               const Frame& frame) {
  StartupResult result;
  int master = -1;
  winsize ws{};
  ws.ws_row = kRows;
  ws.ws_col = kCols;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    ::unsetenv("NO_COLOR");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  VTerm* vt = vterm_new(kRows, kCols);
  vterm_set_utf8(vt, 1);
  VTermScreen* vts = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(vts, 1);
  vterm_screen_reset(vts, 1);
  // libvterm's answers (DA1 and the like) go back to the program, as a terminal's would.
  vterm_output_set_callback(
      vt,
      [](const char* s, size_t len, void* user) {
        if (::write(*static_cast<int*>(user), s, len) < 0) return;
      },
      &master);
  char buf[65536];
  while (secondsSince(start) < 10) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    vterm_input_write(vt, buf, static_cast<std::size_t>(n));
    bool complete = true;
    for (int r = 0; r < kRows && complete; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const char32_t want =
            testing::decodeGlyph(platform::terminal::glyphUtf8(frame[r * kCols + c].ch));
        VTermScreenCell cell{};
        vterm_screen_get_cell(vts, VTermPos{r, c}, &cell);
        if ((cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0])) != want) {
          complete = false;
          break;
        }
      }
    }
    if (complete) {
      result.seconds = secondsSince(start);
      break;
    }
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) result.peakRssMb = std::stod(line.substr(6)) / 1024.0;
  }
  ::kill(pid, SIGTERM);
  // Drain what the program writes while it ends, so it never blocks on a full pty.
  for (int i = 0; i < 100; ++i) {
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) == pid) break;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 10) > 0 && ::read(master, buf, sizeof buf) <= 0) {
      ::waitpid(pid, &st, 0);
      break;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  vterm_free(vt);
  return result;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// ---- keystroke cost (Google Benchmark) ----

harness::ProgramHarness* g_program = nullptr;
std::vector<uint16_t> g_keys;

void BM_KeystrokeCost(benchmark::State& state) {
  double totalCpu = 0;
  std::size_t totalKeys = 0;
  for (auto _ : state) {
    double cpu = 0;
    const ScriptedRun run = runScript(*g_program, g_keys, false, &cpu);
    state.SetIterationTime(cpu);
    totalCpu += cpu;
    totalKeys += run.keys;
  }
  state.counters["keys"] = static_cast<double>(totalKeys) / static_cast<double>(state.iterations());
  state.counters["us_per_key"] =
      totalCpu * 1e6 / static_cast<double>(std::max<std::size_t>(1, totalKeys));
}

// Keeps the median of the repetitions' us_per_key.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  double usPerKey = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.aggregate_name == "median") {
        const auto it = r.counters.find("us_per_key");
        if (it != r.counters.end()) usPerKey = it->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  g_binDir = fs::canonical("/proc/self/exe").parent_path();
  harness::ProgramHarness program(g_binDir / "demo");
  g_program = &program;
  writeBenchCatalogue(program.dir() / "demo.dat");
  const std::string catalogue = harness::ProgramHarness::readFile(program.dir() / "demo.dat");
  g_keys = scriptedKeys();

  {
    // The start-up inside the process (catalogue read and checked, screen built), for the notes.
    std::vector<double> cpu;
    for (int i = 0; i < 5; ++i) {
      double seconds = 0;
      runScript(program, {k::kAltX}, false, nullptr);
      timespec a{}, b{};
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
      runScript(program, {k::kAltX}, false, &seconds);
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
      cpu.push_back(static_cast<double>(b.tv_sec - a.tv_sec) +
                    static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9 - seconds);
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("start-up inside the process (read, check, main screen): %.2f ms CPU\n",
                cpu[cpu.size() / 2] * 1e3);
  }
  const ScriptedRun script = runScript(program, g_keys, true);
  std::printf("scripted run: %zu keys, %zu frames, catalogue %zu bytes\n", script.keys,
              script.frames.size(), catalogue.size());
  if (std::getenv("TEVOR_BENCH_DUMP") != nullptr) {
    for (std::size_t i = 0; i < script.frames.size();
         i += std::atoi(std::getenv("TEVOR_BENCH_DUMP"))) {
      std::printf("---- frame %zu\n", i);
      for (int r = 0; r < kRows; ++r) {
        std::string row;
        for (int c = 0; c < kCols; ++c)
          row += platform::terminal::glyphUtf8(script.frames[i][r * kCols + c].ch);
        std::printf("%s\n", row.c_str());
      }
    }
  }
  const OutputResult output = measureOutput(script.frames);

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_KeystrokeCost", BM_KeystrokeCost)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(9)
      ->ReportAggregatesOnly(true);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Start-up: both programs alternately, five times each; the screen to wait for is tevor's
  // first frame, which the ncurses program draws too.
  const fs::path frameFile = program.dir() / "frame.bin";
  {
    std::ofstream f(frameFile, std::ios::binary);
    for (const Cell& c : script.frames.front())
      f.put(static_cast<char>(c.ch)).put(static_cast<char>(c.attr));
  }
  std::vector<double> tevorTimes, ncursesTimes, rss;
  for (int i = 0; i < 5; ++i) {
    const StartupResult t = timeToFirstFrame(
        program.dir(), {(g_binDir / "tevor").string(), "demo.dat"}, script.frames.front());
    const StartupResult n = timeToFirstFrame(
        program.dir(), {(g_binDir / "ncurses_screen").string(), frameFile.string()},
        script.frames.front());
    if (t.seconds < 0 || n.seconds < 0) {
      std::printf("start-up: the first frame did not come (tevor %.3f s, ncurses %.3f s)\n",
                  t.seconds, n.seconds);
      return 1;
    }
    tevorTimes.push_back(t.seconds);
    ncursesTimes.push_back(n.seconds);
    rss.push_back(t.peakRssMb);
  }
  const double tevorStart = median(tevorTimes), ncursesStart = median(ncursesTimes);
  std::printf(
      "\nstart-up to the first complete frame (median of 5): tevor %.2f ms, ncurses %.2f ms; "
      "tevor peak RSS %.1f MB\n",
      tevorStart * 1e3, ncursesStart * 1e3, *std::max_element(rss.begin(), rss.end()));

  char summary[512];
  if (!output.valid) {
    std::printf("\nthe output streams do not render the same frames: no output ratio\n");
  }
  std::snprintf(summary, sizeof summary,
                "ratio output-bytes tevor/ncurses = %s\nratio startup tevor/ncurses = %.2f\n"
                "us-per-key median = %.1f\npeak-rss-mb = %.1f\n",
                output.valid ? std::to_string(static_cast<double>(output.tevorBytes) /
                                              static_cast<double>(output.ncursesBytes))
                                   .substr(0, 5)
                                   .c_str()
                             : "invalid",
                tevorStart / ncursesStart, reporter.usPerKey,
                *std::max_element(rss.begin(), rss.end()));
  std::printf("\n%s", summary);
  std::ofstream(g_binDir / "summary.txt") << summary;
  return output.valid && output.tevorBytes <= output.ncursesBytes ? 0 : 1;
}
