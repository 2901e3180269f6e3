// tevor in tmux at 80 x 25 on a copy of the demo catalogue, changed as a new user would: a new
// element typed into the empty form, saved under the catalogue's own name, the program running
// again on the saved file, and the new element found there by its name; then Alt-X.
#include <gtest/gtest.h>

#include <string>

#include "tevor_tmux.hpp"

namespace {

using namespace tevor::e2e;

void type(const TevorInTmux& t, const std::string& text) {
  for (char c : text) t.key(quote(std::string(1, c)));
}

TEST(ModifyEndToEnd, NewElementSavedRestartedAndFound) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is missing";
  DemoDirectory demo;
  const std::string before = readFile(demo.path() / "demo.dat");
  TevorInTmux t(demo, "demo.dat");
  ASSERT_TRUE(t.waitFor("Osztályok          Keresés")) << t.screen();

  // Módositás, Uj adat bevitele: the name, the class, no base type (an element of its own).
  t.key("M-m");
  ASSERT_TRUE(t.waitFor("Uj adat bevitele")) << t.screen();
  t.key("Down");
  t.key("Down");
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Elem név/maszk:")) << t.screen();
  type(t, "tev100");
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Kisjelü tranzisztor")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Ekv.tip:")) << t.screen();
  t.key("Enter");

  // The empty form: an explanation, the beginning of a package name, then Ctrl-Enter.
  ASSERT_TRUE(t.waitFor("Magyarázat :")) << t.screen();
  type(t, "Proba tranzisztor");
  t.key("Enter");
  type(t, "to-9");
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("TO-92")) << t.screen();  // completed, its material beside it
  EXPECT_TRUE(t.waitFor("müanyag")) << t.screen();
  t.key("C-j");
  ASSERT_TRUE(t.waitFor("Lementsem a változtatást  ?")) << t.screen();
  t.key("I");
  ASSERT_TRUE(t.waitFor("File-név : demo.dat")) << t.screen();
  t.key("Enter");

  // The program runs again on the saved file: the intro screen under the menu bar, nothing
  // of the dialogue (which covered the intro) left.
  ASSERT_TRUE(t.waitFor("t e v o r")) << t.screen();
  const std::string restarted = t.screen();
  for (const char* gone : {"Magyarázat", "File-név", "Elem név/maszk"}) {
    EXPECT_EQ(restarted.find(gone), std::string::npos) << gone << "\n" << restarted;
  }
  const std::string after = readFile(demo.path() / "demo.dat");
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("TEV100"), std::string::npos);

  // Keresés, Név szerint: the new element and its data sheet.
  t.key("M-k");
  ASSERT_TRUE(t.waitFor("Név szerint")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Elem név/maszk:")) << t.screen();
  type(t, "tev100");
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Kisjelü tranzisztor")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("TEV100")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Proba tranzisztor")) << t.screen();
  EXPECT_NE(t.screen().find("TO-92"), std::string::npos) << t.screen();
  t.key("M-x");
  EXPECT_EQ(t.exitCode(), 0) << t.screen();
  EXPECT_EQ(t.format("#{alternate_on}"), "0\n");
}

}  // namespace
