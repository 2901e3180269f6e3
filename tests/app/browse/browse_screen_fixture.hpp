// The main screen's windows and class menu on an 80 x 25 headless screen, with a catalogue
// built in code, for the browsing screen tests. Keys are scripted; F11 is a hotkey that takes a
// picture of the screen wherever the dialogue is, so a test reads the cells back mid-dialogue.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/browse/browse_state.hpp"
#include "app/browse/class_elements.hpp"
#include "app/browse/printing.hpp"
#include "browse_fixture.hpp"
#include "platform/console.hpp"
#include "platform/headless.hpp"
#include "toolkit/screen/key_dispatch.hpp"
#include "toolkit/screen/status_line.hpp"
#include "toolkit/screen/toolkit_start.hpp"
#include "toolkit/screen/video.hpp"
#include "toolkit/screen/windows.hpp"
#include "toolkit/widgets/form.hpp"
#include "toolkit/widgets/menu.hpp"

namespace tevor::app::testing {

namespace keys = platform::keys;

inline constexpr platform::KeyCode kSnapKey = keys::kF11;

// What F11 saw: the screen as UTF-8 rows, and the current window.
struct Snapshot {
  std::vector<std::string> rows;
  screen::WindowId currentWindow = -1;
  screen::WindowId classMenuWindow = -1;
  // Columns [col, col + n) of a row, as UTF-8.
  std::string at(int row, int col, int n) const {
    std::u32string wide;
    const std::string& r = rows[row];
    for (std::size_t i = 0; i < r.size();) {
      std::size_t pos = i;
      const long cp = platform::decodeUtf8(r, pos);
      wide.push_back(static_cast<char32_t>(cp < 0 ? '?' : cp));
      i = pos > i ? pos : i + 1;
    }
    std::string out;
    for (int i = col; i < col + n && i < static_cast<int>(wide.size()); ++i)
      platform::appendUtf8(out, wide[i]);
    return out;
  }
};

class BrowseScreenTest : public ::testing::Test {
 public:
  static std::vector<Snapshot>& snapshots() {
    static std::vector<Snapshot> shots;
    return shots;
  }
  static platform::HeadlessScreen*& screenPtr() {
    static platform::HeadlessScreen* s = nullptr;
    return s;
  }
  static void snap(platform::KeyCode) {
    Snapshot s;
    for (int r = 0; r < 25; ++r) s.rows.push_back(screenPtr()->rowUtf8(r));
    s.currentWindow = screen::windowTables().currentWindow;
    s.classMenuWindow = widgets::menuWindow(appState().classMenu);
    snapshots().push_back(std::move(s));
  }
  static void printNow(platform::KeyCode key) { printSheetOrComparison(key); }

  void SetUp() override { start(sampleSpec()); }

  void start(const CatalogueSpec& spec) {
    snapshots().clear();
    screenPtr() = &term;
    screen::resetScreenToolkit();
    widgets::resetMenuTables();
    widgets::resetMenuDefaults();
    widgets::resetFormTables();
    platform::installConsole(&term, &term);
    ASSERT_EQ(screen::startKeyboard(10, 16, 10), 1);
    ASSERT_EQ(screen::startWindows(1, 16, 5), 1);
    ASSERT_EQ(widgets::initMenuTable(8), 1);
    ASSERT_EQ(widgets::initFormTable(1), 1);
    installCatalogue(spec);
    AppState& app = appState();
    app.colourScheme = {0x1E, 0x1F, 0x17, 0x07, 0x1B, 0x70, 0x30, 0x4F, 0x0F, 0x71};
    for (int i = 0; i < kStatusTextCount; ++i) app.statusTexts[i] = "S" + std::to_string(i);
    screen::pushStatus(app.statusTexts[0].c_str(), app.colour(1));
    screen::video().rowLimit = static_cast<int16_t>(screen::video().rowLimit - 1);
    createMainWindows();
    createClassMenu();
    ASSERT_GE(app.classMenu, 0);
    browseState().printHandler = printNow;
    screen::addHotkey(kSnapKey, snap);
    screen::keyTables().hotkeysEnabled = 1;
  }

  // Starts again on another catalogue.
  void restart(const CatalogueSpec& spec) {
    TearDown();
    start(spec);
  }

  void TearDown() override {
    widgets::freeMenuTable();
    widgets::freeFormTable();
    screen::stopWindows(2);
    screen::stopKeyboard();
    screen::resetScreenToolkit();
    platform::installConsole(nullptr, nullptr);
    resetAppState();
    resetBrowseState();
  }

  // The class menu as the main screen has it: the class names at row 2, column 1, as tall as
  // the classes plus the frame, with the browsing handlers.
  void createClassMenu() {
    AppState& app = appState();
    classItems.clear();
    for (std::string_view name : app.catalogue.classNames) classItems.push_back(name.data());
    classItems.push_back(nullptr);
    const auto height = static_cast<int16_t>(app.catalogue.classNames.size() + 2);
    app.classMenu = widgets::createPullDownEx(2, 1, height, nullptr, screen::kFrameSingle,
                                              screen::kFrameDouble, 0x16, classItems.data());
    installClassMenuHandlers(app.classMenu);
  }

  // The seven windows of the main screen, as the shell creates them.
  void createMainWindows() {
    AppState& app = appState();
    const auto c = [&](int i) { return static_cast<int16_t>(app.colour(i)); };
    const auto make = [&](uint16_t flags, int top, int left, int bottom, int right, bool framed,
                          int minRows, int minCols) {
      screen::WindowSpec s;
      s.flags = flags;
      s.top = static_cast<int16_t>(top);
      s.left = static_cast<int16_t>(left);
      s.bottom = static_cast<int16_t>(bottom);
      s.right = static_cast<int16_t>(right);
      s.frameInactive = framed ? screen::kFrameSingle : nullptr;
      s.frameActive = framed ? screen::kFrameSingle : nullptr;
      s.normalAttr = c(framed ? 4 : 3);
      s.frameAttrInactive = s.frameAttrActive = c(2);
      s.titleAttrInactive = s.titleAttrActive = c(3);
      s.minRows = static_cast<int16_t>(minRows);
      s.minCols = static_cast<int16_t>(minCols);
      return screen::createWindow(s);
    };
    const int rowLimit = screen::video().rowLimit;
    app.backgroundWindow = make(0x11, 2, 0, rowLimit - 1, 79, false, 0, 0);
    app.topLineWindow = make(0x11, 0, 0, 0, 79, false, 0, 0);
    app.comparisonWindow = make(0x1A, 3, 19, 22, 78, false, 0, 224);
    app.dataSheetWindow = make(0x1A, 2, 1, 23, 79, true, 0, 0);
    app.helpWindow = make(0x1A, 7, 35, 21, 78, true, 25, 0);
    app.searchWindow = make(0x02, 10, 40, 12, 75, true, 0, 0);
    app.rangeWindow = make(0x02, 7, 1, 22, 52, true, 0, 0);
  }

  void keys(std::initializer_list<uint16_t> ks) { term.pushKeys(ks); }
  // Runs the class menu as the menu bar does, with the scripted keys, and reads the end key the
  // menu pushed back.
  void runClassMenu() {
    widgets::menuDialog(widgets::MD_ACTIVATE, appState().classMenu, 2);
    screen::getKey();
  }

  const Snapshot& shot(std::size_t i) {
    EXPECT_LT(i, snapshots().size());
    static Snapshot none{std::vector<std::string>(25), -1, -1};
    return i < snapshots().size() ? snapshots()[i] : none;
  }

  platform::HeadlessScreen term;
  std::vector<const char*> classItems;
};

}  // namespace tevor::app::testing
