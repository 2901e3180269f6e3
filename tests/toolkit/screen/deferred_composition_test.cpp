// Window changes composed at the display's sync instead of at once: the display shows the same
// at every sync, and a window hidden and shown again between two syncs is copied once.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "screen_fixture.hpp"
#include "toolkit/screen/text_output.hpp"
#include "toolkit/screen/video.hpp"
#include "toolkit/screen/windows.hpp"

namespace tevor::screen::testing {
namespace {

class DeferredCompositionTest : public ScreenTest {
 protected:
  // What the user sees at a sync, and the windows' places (composition cuts some to size).
  std::string snapshot() const {
    std::string s;
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        s += static_cast<char>(screen_.cell(r, c).ch);
        s += static_cast<char>(screen_.cell(r, c).attr);
      }
    }
    s +=
        "cursor " + std::to_string(screen_.cursorRow()) + "," + std::to_string(screen_.cursorCol());
    const WindowTables& t = windowTables();
    for (int i = 1; i <= t.stackCount; ++i) {
      const WindowRecord& w = t.windowTable[t.stackOrder[i]];
      s += " " + std::to_string(t.stackOrder[i]) + ":" + std::to_string(w.flags) + "@" +
           std::to_string(w.top) + "," + std::to_string(w.left) + "," + std::to_string(w.bottom) +
           "," + std::to_string(w.right);
    }
    return s + " current " + std::to_string(t.currentWindow);
  }

  // A random run of window operations from the seed, the display taken at every sync.
  std::vector<std::string> play(unsigned seed, bool deferred) {
    stopWindows(2);
    resetWindowTables();
    EXPECT_EQ(startWindows(0, 16, 5), 1);
    setDeferredComposition(deferred);
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<WindowId> ids;
    // The desktop now and then, but never hidden: what it covers would show what lay there.
    const auto window = [&](bool orDesktop) -> WindowId {
      if (ids.empty() || (orDesktop && pick(12) == 0)) return orDesktop ? 0 : -1;
      return ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))];
    };
    const auto some = [&] { return window(true); };
    const auto notDesktop = [&] { return window(false); };
    static const char* const kTexts[] = {"Hello", "a\nb\nc", "x\ty",
                                         "long text that wraps over the margin"};
    std::vector<std::string> shots;
    for (int step = 0; step < 60; ++step) {
      switch (pick(13)) {
        case 0:
        case 1: {
          const int top = pick(20), left = pick(70);
          const int bottom = std::min(24, top + 2 + pick(10));
          const int right = std::min(79, left + 2 + pick(30));
          WindowSpec s = framed(top, left, bottom, right, pick(3) == 0 ? 0 : WF_SHOWN);
          switch (pick(4)) {
            case 0:
              s.frameInactive = s.frameActive = nullptr;
              break;
            case 1:
              s.frameActive = nullptr;
              break;  // cut to its buffer when current
            case 2:
              s.frameInactive = nullptr;
              break;
            default:
              break;
          }
          if (pick(2) == 0) s.title = "Title";
          s.normalAttr = static_cast<int16_t>(0x10 + pick(0x60));
          s.fillChar = static_cast<int16_t>(".: "[pick(3)]);
          if (const WindowId id = createWindow(s); id > 0) ids.push_back(id);
          break;
        }
        case 2:
          activateWindow(some());
          break;
        case 3:
          hideWindow(notDesktop());
          break;
        case 4:
          showWindow(some());
          break;
        case 5:
          raiseWindow(some());
          break;
        case 6:
          if (!ids.empty()) {
            const auto i = static_cast<std::size_t>(pick(static_cast<int>(ids.size())));
            closeWindow(ids[i]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
          }
          break;
        case 7:
          putTextAt(some(), static_cast<int16_t>(pick(4)), static_cast<int16_t>(pick(8)),
                    kTexts[pick(4)], ATTR_NORMAL);
          break;
        case 8:
          setWindowCursor(some(), static_cast<int16_t>(pick(12)), 0);
          break;
        case 9: {
          // Drawn into the buffer while marked hidden, then shown in place, as lists do; a
          // handler may change other windows meanwhile.
          const WindowId id = notDesktop();
          const bool hid = markWindowHidden(id) == 0;
          putTextAt(id, 0, 0, kTexts[pick(4)], ATTR_NORMAL);
          if (pick(2) == 0) hideWindow(notDesktop());
          if (hid) {
            markWindowShown(id);
            redrawWindow(id);
          }
          break;
        }
        case 10:
          setViewOrigin(some(), static_cast<int16_t>(pick(3)), 0);
          break;
        case 11:
          setWindowTitle(some(), pick(2) == 0 ? "T" : nullptr);
          break;
        default:
          syncDisplay();
          shots.push_back(snapshot());
          break;
      }
    }
    syncDisplay();
    shots.push_back(snapshot());
    return shots;
  }
};

TEST_F(DeferredCompositionTest, EverySyncShowsWhatComposingAtOnceShows) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const std::vector<std::string> atOnce = play(seed, false);
    const std::vector<std::string> deferred = play(seed, true);
    ASSERT_EQ(atOnce.size(), deferred.size());
    for (std::size_t i = 0; i < atOnce.size(); ++i) {
      // The first cell that differs, for the message.
      std::size_t d = 0;
      while (d < atOnce[i].size() && atOnce[i][d] == deferred[i][d]) ++d;
      ASSERT_EQ(atOnce[i], deferred[i])
          << "seed " << seed << ", sync " << i << ", row " << d / 160 << " column " << d % 160 / 2;
    }
  }
}

// As a data sheet stepped to the next element does: the sheet hidden, the list beneath it
// current for a moment, the sheet shown again.
TEST_F(DeferredCompositionTest, WindowHiddenAndShownAgainIsCopiedOnceAtTheSync) {
  fillDesktop('.');
  const WindowId list = createWindow(framed(2, 2, 12, 40));
  const WindowId sheet = createWindow(framed(4, 10, 20, 70));
  ASSERT_EQ(putTextAt(sheet, 0, 0, "sheet", ATTR_NORMAL), 0);
  setDeferredComposition(true);
  screen_.flushed.clear();
  hideWindow(sheet);
  activateWindow(list);
  activateWindow(sheet);
  EXPECT_TRUE(screen_.flushed.empty());
  syncDisplay();
  EXPECT_EQ(picture(2, 2, 5, 16),
            "┌──────────────\n"
            "│              \n"
            "│       ╔══════\n"
            "│       ║sheet ");
  std::vector<int> copies(25 * 80, 0);
  for (const FlushedRect& r : screen_.flushed) {
    for (int row = r.top; row <= r.bottom; ++row) {
      for (int col = r.left; col <= r.right; ++col) ++copies[row * 80 + col];
    }
  }
  EXPECT_EQ(*std::max_element(copies.begin(), copies.end()), 1);
  EXPECT_EQ(copies[4 * 80 + 10], 1);  // the sheet's corner
  EXPECT_EQ(copies[0], 0);            // the desktop outside both windows
}

}  // namespace
}  // namespace tevor::screen::testing
