// A started toolkit on a headless 80 x 25 screen with the main screen's windows and class menu
// over a catalogue built in code, for the screen tests of the searches and the comparison. Keys
// come in steps: each step is queued when the program waits for a key, after the screen at that
// moment has been kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/browse/browse_state.hpp"
#include "app/browse/class_elements.hpp"
#include "app/browse/comparison_table.hpp"
#include "app/browse/name_search.hpp"
#include "app/browse/range_search.hpp"
#include "app/state/app_state.hpp"
#include "browse_fixture.hpp"
#include "platform/console.hpp"
#include "platform/headless.hpp"
#include "platform/keys.hpp"
#include "toolkit/screen/key_dispatch.hpp"
#include "toolkit/screen/toolkit_start.hpp"
#include "toolkit/screen/windows.hpp"
#include "toolkit/widgets/form.hpp"
#include "toolkit/widgets/menu.hpp"

namespace tevor::app::testing {

namespace keys = platform::keys;

inline constexpr uint8_t kHighlight = 0x4F;  // colour entry 7

class SearchScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::resetScreenToolkit();
    widgets::resetMenuTables();
    widgets::resetMenuDefaults();
    widgets::resetFormTables();
    resetRangeSearchState();
    resetComparisonState();
    platform::installConsole(&term, &term);
    ASSERT_EQ(screen::startKeyboard(10, 16, 10), 1);
    ASSERT_EQ(screen::startWindows(1, 16, 5), 1);
    ASSERT_EQ(widgets::initMenuTable(8), 1);
    ASSERT_EQ(widgets::initFormTable(2), 1);
    screen::keyTables().hotkeysEnabled = 1;
    term.onStarved = [this](platform::HeadlessScreen& t) {
      shots.push_back(t.text());
      if (atShot) atShot();
      if (next < steps.size()) {
        for (uint16_t k : steps[next]) t.pushKey(k);
        ++next;
      }
    };
  }
  void TearDown() override {
    widgets::freeMenuTable();
    widgets::freeFormTable();
    screen::stopWindows(2);
    screen::stopKeyboard();
    screen::resetScreenToolkit();
    platform::installConsole(nullptr, nullptr);
  }

  // The catalogue, the colours and status texts, the main screen's windows and the class menu.
  void install(const CatalogueSpec& spec) {
    installCatalogue(spec);
    AppState& s = appState();
    for (int i = 0; i < kColourEntries; ++i) s.colourScheme[i] = static_cast<uint16_t>(0x17 + i);
    s.colourScheme[4] = 0x1E;
    s.colourScheme[7] = kHighlight;
    for (int i = 0; i < kStatusTextCount; ++i) s.statusTexts[i] = "Status " + std::to_string(i);
    s.backgroundWindow = makeWindow(0x11, 2, 0, 23, 79, false, 0, 0);
    s.topLineWindow = makeWindow(0x11, 0, 0, 0, 79, false, 0, 0);
    s.comparisonWindow = makeWindow(0x1A, 3, 19, 22, 78, false, 0, 224);
    s.dataSheetWindow = makeWindow(0x1A, 2, 1, 23, 79, true, 0, 0);
    s.helpWindow = makeWindow(0x1A, 7, 35, 21, 78, true, 25, 0);
    s.searchWindow = makeWindow(0x02, 10, 40, 12, 75, true, 0, 0);
    s.rangeWindow = makeWindow(0x02, 7, 1, 22, 52, true, 0, 0);
    // The class menu as the main screen makes it, with browsing's handlers.
    classItems.clear();
    for (std::string_view name : s.catalogue.classNames) classItems.push_back(name.data());
    classItems.push_back(nullptr);
    s.classMenu = widgets::createPullDownEx(2, 1, static_cast<int16_t>(classItems.size() + 1),
                                            nullptr, screen::kFrameSingle, screen::kFrameDouble,
                                            0x16, classItems.data());
    ASSERT_GE(s.classMenu, 0);
    installClassMenuHandlers(s.classMenu);
    installSearchHandlers();
  }

  // Key steps: the first is queued at once, each later one when the program waits again.
  void script(std::vector<std::vector<uint16_t>> keySteps) {
    steps = std::move(keySteps);
    next = 0;
    shots.clear();
    if (!steps.empty()) {
      for (uint16_t k : steps[0]) term.pushKey(k);
      next = 1;
    }
  }
  static std::vector<uint16_t> text(std::string_view s) {
    return std::vector<uint16_t>(s.begin(), s.end());
  }

  // The screen in UTF-8 when the program waited for the key of step i (i >= 1).
  const std::string& shot(std::size_t i) const { return shots.at(i - 1); }
  // Screen row r of shot i.
  std::string shotRow(std::size_t i, int r) const {
    const std::string& s = shot(i);
    std::size_t from = 0;
    for (int k = 0; k < r; ++k) from = s.find('\n', from) + 1;
    return s.substr(from, s.find('\n', from) - from);
  }

  platform::HeadlessScreen term;
  std::vector<std::vector<uint16_t>> steps;
  std::size_t next = 0;
  std::vector<std::string> shots;
  std::function<void()> atShot;  // also called at each step, before its keys are queued
  std::vector<const char*> classItems;

 private:
  static screen::WindowId makeWindow(uint16_t flags, int top, int left, int bottom, int right,
                                     bool framed, int minRows, int minCols) {
    const AppState& s = appState();
    screen::WindowSpec spec;
    spec.flags = flags;
    spec.top = static_cast<int16_t>(top);
    spec.left = static_cast<int16_t>(left);
    spec.bottom = static_cast<int16_t>(bottom);
    spec.right = static_cast<int16_t>(right);
    if (framed) spec.frameInactive = spec.frameActive = screen::kFrameSingle;
    spec.normalAttr = s.colour(4);
    spec.frameAttrInactive = spec.frameAttrActive = s.colour(2);
    spec.titleAttrInactive = spec.titleAttrActive = s.colour(3);
    spec.minRows = static_cast<int16_t>(minRows);
    spec.minCols = static_cast<int16_t>(minCols);
    return screen::createWindow(spec);
  }
};

}  // namespace tevor::app::testing
