// The usage guide and authors windows on the headless screen, reached from the "Információ"
// pull-down of the main screen.
#include <gtest/gtest.h>

#include "app/settings/text_windows.hpp"
#include "platform/keys.hpp"
#include "tests/app/shell/shell_fixture.hpp"

namespace tevor::app {
namespace {

namespace keys = platform::keys;

class TextWindowsTest : public ShellTest {
 protected:
  static std::string lines(int n, const char* prefix) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += std::string(prefix) + std::to_string(i) + "\r\n";
    return t;
  }
  // Opens the information pull-down with Alt-I and chooses item (0 or 1) with Down and Enter.
  std::vector<ScriptedScreen::Step> openInfoItem(int item) {
    return {[](ScriptedScreen& t) {
              t.pushStatus(platform::kStatusAlt);
              t.pushKey(keys::kAltI);
              t.pushStatus(0);
            },
            [item](ScriptedScreen& t) {
              if (item == 1) t.pushKey(keys::kDown);
              t.pushKey(keys::kEnter);
            }};
  }
};

TEST_F(TextWindowsTest, UsageGuideScrollsItsLinesAndEscReturnsToTheMenu) {
  writeFile("info.txt", lines(30, "sor "));
  startMainScreen();
  EXPECT_EQ(appState().usageLineCount, 30);
  std::string first, scrolled, status, after;
  auto steps = openInfoItem(0);
  steps.push_back([&](ScriptedScreen& t) {
    first = t.text();
    status = t.rowUtf8(24);
    t.pushKeys({keys::kPgDn});
  });
  steps.push_back([&](ScriptedScreen& t) {
    scrolled = t.text();
    t.pushKey(keys::kEsc);
  });
  steps.push_back([&](ScriptedScreen& t) {
    after = t.text();
    t.pushKey(keys::kAltX);
  });
  script(steps);
  EXPECT_EQ(runUntilEnd(3), 0);
  EXPECT_NE(first.find("Kezelési utmutató"), std::string::npos) << first;
  // 20 rows inside the frame (screen rows 3 to 22): lines 1 to 20.
  EXPECT_NE(first.find("sor 20 "), std::string::npos) << first;
  EXPECT_EQ(first.find("sor 21 "), std::string::npos) << first;
  EXPECT_NE(scrolled.find("sor 30 "), std::string::npos) << scrolled;
  EXPECT_NE(status.find("Nézelödés↑↓  Kilép ESC"), std::string::npos) << status;
  EXPECT_EQ(after.find("Kezelési utmutató"), std::string::npos) << after;
  EXPECT_NE(after.find("║Kezelés"), std::string::npos) << after;  // the pull-down again
}

TEST_F(TextWindowsTest, ALongUsageLineTakesTwoReads) {
  std::string longLine;
  for (int i = 0; i < 120; ++i) longLine += static_cast<char>('a' + i % 26);
  writeFile("info.txt", "elso\r\n" + longLine + "\r\nharmadik\r\n");
  startMainScreen();
  EXPECT_EQ(appState().usageLineCount, 4);
  std::string shown;
  auto steps = openInfoItem(0);
  steps.push_back([&](ScriptedScreen& t) {
    shown = t.rowText(4) + "|" + t.rowText(5);
    t.pushKey(keys::kAltX);
  });
  script(steps);
  EXPECT_EQ(runUntilEnd(3), 0);
  // Row 1 of the window shows the first 78 characters; row 2 characters 100 to 120.
  EXPECT_EQ(shown.substr(1, 78), longLine.substr(0, 78)) << shown;
  const std::string second = shown.substr(shown.find('|') + 2);
  EXPECT_EQ(second.substr(0, 21), longLine.substr(99)) << shown;
}

TEST_F(TextWindowsTest, AuthorsFillTheBackgroundUntilEsc) {
  writeFile("szerzok.txt", lines(30, "szerzo "));
  startMainScreen();
  std::string shown, afterKey;
  auto steps = openInfoItem(1);
  steps.push_back([&](ScriptedScreen& t) {
    shown = t.text();
    t.pushKey('x');  // any other key leaves them on screen
  });
  steps.push_back([&](ScriptedScreen& t) {
    afterKey = t.text();
    t.pushKey(keys::kAltX);
  });
  script(steps);
  EXPECT_EQ(runUntilEnd(3), 0);
  // Only the first 22 lines fit (screen rows 2 to 23); the pull-down is still over them.
  EXPECT_NE(shown.find("szerzo 22"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("szerzo 23"), std::string::npos) << shown;
  EXPECT_NE(afterKey.find("szerzo 22"), std::string::npos) << afterKey;
}

TEST_F(TextWindowsTest, MissingTextFilesGiveNoText) {
  std::filesystem::remove("bemu.txt");
  std::filesystem::remove("szerzok.txt");
  EXPECT_FALSE(readTextFile("szerzok.txt").has_value());
  startMainScreen();
  std::string shown;
  auto steps = openInfoItem(1);
  steps.push_back([&](ScriptedScreen& t) {
    shown = t.text();
    t.pushKey(keys::kEsc);
  });
  script(steps);
  runUntilEnd(2);
  EXPECT_EQ(shown.find("t e v o r"), std::string::npos);
}

TEST_F(TextWindowsTest, TextFilesReadInTextMode) {
  writeFile("bemu.txt",
            "egy\r\nketto\r\n\x1A"
            "szemet");
  EXPECT_EQ(readTextFile("bemu.txt"), std::optional<std::string>("egy\nketto\n"));
}

}  // namespace
}  // namespace tevor::app
