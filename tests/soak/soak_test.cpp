// Soak test: the whole program on the headless screen under a long random key sequence, run
// after run (Alt-X ends one, the next starts). At every key wait the display must show the
// toolkit's screen image, and the backend's output for every flush, replayed in a real terminal
// emulator, must show the same cells; the catalogue and colour files change only in a run that
// asked "Lementsem a változtatást  ?" and restarted. TEVOR_SOAK_KEYS and TEVOR_SOAK_SEED make
// longer or other runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/program_harness.hpp"
#include "platform/cp437.hpp"
#include "platform/terminal/output_encoder.hpp"
#include "tests/soak/frame_compare.hpp"
#include "toolkit/screen/video.hpp"

namespace tevor {
namespace {

namespace k = platform::keys;
using platform::Cell;

// The headless screen that also sends every flush through the terminal backend's encoder to
// libvterm, and feeds keys from a random generator, checking the screens at every key wait.
class SoakScreen : public harness::FeedingScreen {
 public:
  SoakScreen() : FeedingScreen(25, 80, true), shown_(25 * 80) {}

  void flushRect(const Cell* image, int top, int left, int bottom, int right) override {
    FeedingScreen::flushRect(image, top, left, bottom, right);
    std::vector<Cell> now(25 * 80);
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) now[r * 80 + c] = cell(r, c);
    }
    std::string out;
    platform::terminal::encodeChanges(out, shown_, now, 25, 80, first_, {}, state_);
    first_ = false;
    vterm_.write(out);
    shown_ = std::move(now);
  }

  // The first difference between the toolkit's image, this display and the emulator, or "".
  std::string mismatch() const {
    const std::vector<Cell>& image = screen::video().screenImage;
    if (image.size() != 25u * 80u) return {};  // the toolkit has not started
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        if (!(image[r * 80 + c] == cell(r, c))) {
          return "display differs from the screen image at " + std::to_string(r) + "," +
                 std::to_string(c);
        }
      }
    }
    const std::string shown = testing::firstDifference(vterm_, image, 25, 80);
    if (!shown.empty()) return "terminal shows " + shown;
    return {};
  }

 private:
  std::vector<Cell> shown_;
  bool first_ = true;
  platform::terminal::EncoderState state_;
  testing::VtermScreen vterm_{25, 80};
};

// Keys a user presses, the frequent ones more than once.
const std::vector<uint16_t> kKeys = {
    k::kUp,       k::kDown,      k::kDown,
    k::kLeft,     k::kRight,     k::kRight,
    k::kEnter,    k::kEnter,     k::kEnter,
    k::kEsc,      k::kEsc,       k::kTab,
    k::kShiftTab, k::kHome,      k::kEnd,
    k::kPgUp,     k::kPgDn,      k::kCtrlPgUp,
    k::kCtrlPgDn, k::kCtrlLeft,  k::kCtrlRight,
    k::kF1,       k::kF2,        k::kF3,
    k::kF5,       k::kF6,        k::kF9,
    k::kF10,      k::kF10,       k::kF12,
    k::kIns,      k::kDel,       k::kBackspace,
    k::kSpace,    k::kAltO,      k::kAltK,
    k::kAltM,     k::kAltI,      k::kAltO,
    k::kAltM,     '+',           '-',
    '*',          'I',           'N',
    'i',          'n',           'a',
    'B',          'c',           '1',
    '5',          '0',           '.',
    '?',          k::kCtrlEnter, k::ctrlKey('p'),
};

uint16_t envNumber(const char* name, uint16_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? static_cast<uint16_t>(std::atoi(v)) : fallback;
}

TEST(Soak, RandomKeysKeepTheScreensInStepAndTheFilesUnchanged) {
  const int totalKeys = envNumber("TEVOR_SOAK_KEYS", 4000);
  const unsigned seed = envNumber("TEVOR_SOAK_SEED", 2026);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  harness::ProgramHarness program(std::filesystem::path(TEVOR_BINARY_DIR) / "demo");
  const std::string catalogue = program.readFile("demo.dat");
  const std::string colours = program.readFile("color");
  std::mt19937 random(seed);

  int keysLeft = totalKeys;
  int runs = 0;
  while (keysLeft > 0 && std::chrono::steady_clock::now() < deadline) {
    SCOPED_TRACE("run " + std::to_string(runs) + ", seed " + std::to_string(seed));
    SoakScreen term;
    std::string problem;
    bool askedToSave = false;
    std::vector<uint16_t> lastKeys;
    const auto feed = [&](platform::HeadlessScreen& s) {
      if (problem.empty()) problem = term.mismatch();
      if (term.text().find("Lementsem a változtatást") != std::string::npos) askedToSave = true;
      if (keysLeft <= 0 || !problem.empty()) {
        harness::pushTerminalKey(s, k::kAltX);
        return;
      }
      --keysLeft;
      uint16_t key = kKeys[random() % kKeys.size()];
      if (random() % 400 == 0) key = k::kAltX;
      if (random() % 60 == 0) {  // Alt held alone and let go: the menu bar
        s.pushStatus(platform::kStatusAlt | platform::kStatusLeftAlt);
        s.pushStatus(0);
      }
      lastKeys.push_back(key);
      if (lastKeys.size() > 40) lastKeys.erase(lastKeys.begin());
      harness::pushTerminalKey(s, key);
    };
    const harness::RunResult result = program.run(feed, term);
    ++runs;
    std::string recent;
    for (uint16_t key : lastKeys) recent += std::to_string(key) + " ";
    ASSERT_EQ(problem, "") << "last keys: " << recent << "\n" << term.text();
    const bool saved = askedToSave && result.restarted;
    if (!saved) {
      ASSERT_EQ(program.readFile("demo.dat"), catalogue) << "last keys: " << recent;
    }
    if (!result.restarted) {  // the colour dialog saves and restarts too
      ASSERT_EQ(program.readFile("color"), colours) << "last keys: " << recent;
    }
    program.restoreFiles();
  }
  EXPECT_GT(runs, 0);
  std::printf("soak: %d runs, %d keys\n", runs, totalKeys - keysLeft);
}

}  // namespace
}  // namespace tevor
