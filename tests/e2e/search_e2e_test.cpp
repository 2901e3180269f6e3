// tevor in tmux at 80 x 25 on the demo catalogue, searched as a new user would: by a name mask,
// comparing three of the parts found, and by a parameter range; then Alt-X.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  return out;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A directory holding the demo catalogue and its files, as `make run` has it.
class DemoDirectory {
 public:
  DemoDirectory() {
    dir_ = fs::temp_directory_path() /
           ("tevor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
    for (const char* f : {"demo.dat", "color", "mono", "bemu.txt", "info.txt", "szerzok.txt"}) {
      fs::copy_file(fs::path(TEVOR_BINARY_DIR) / "demo" / f, dir_ / f);
    }
  }
  ~DemoDirectory() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
  static inline int counter_ = 0;
};

// A private tmux server with one 80 x 25 pane that prints a line, runs tevor with args in the
// demo directory and records its exit code.
class TevorInTmux {
 public:
  TevorInTmux(const DemoDirectory& demo, const std::string& args) : dir_(demo.path()) {
    socket_ = "tevor-e2e-" + dir_.filename().string();
    const std::string pane = "cd " + quote(dir_.string()) +
                             " && printf 'a parancssor elotte\\n' && env TEVOR_DATA_DIR=/nowhere " +
                             std::string(TEVOR_PROGRAM) + " " + args + "; echo $? > rc; " +
                             tmux("wait-for -S done") + "; sleep 60";
    run("LC_ALL=C.UTF-8 " + tmux("new-session -d -x 80 -y 25 -s S " + quote(pane)));
  }
  ~TevorInTmux() { run(tmux("kill-server") + " 2>/dev/null"); }

  std::string tmux(const std::string& args) const {
    return "tmux -L " + socket_ + " -f /dev/null " + args;
  }
  std::string screen() const { return run(tmux("capture-pane -p -t S")); }
  bool waitFor(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // One key per call, with time for the program's Esc timeout in between.
  void key(const std::string& name) const {
    run(tmux("send-keys -t S " + name));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // Waits for the program's end; its exit code, or -1.
  int exitCode() const {
    run("timeout 10 " + tmux("wait-for done"));
    const std::string rc = readFile(dir_ / "rc");
    return rc.empty() ? -1 : std::stoi(rc);
  }
  std::string format(const std::string& f) const {
    return run(tmux("display-message -p -t S " + quote(f)));
  }

 private:
  fs::path dir_;
  std::string socket_;
};

bool haveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TEST(SearchEndToEnd, MaskThenComparisonOfThreePartsThenRange) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is missing";
  DemoDirectory demo;
  TevorInTmux t(demo, "demo.dat");
  ASSERT_TRUE(t.waitFor("Osztályok          Keresés")) << t.screen();

  // Keresés, Név szerint: the mask bc54 finds BC546 .. BC549 in the small-signal transistors.
  t.key("M-k");
  ASSERT_TRUE(t.waitFor("Név szerint")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Elem név/maszk:")) << t.screen();
  for (const char* k : {"b", "c", "5", "4", "Enter"}) t.key(k);
  ASSERT_TRUE(t.waitFor("Kisjelü tranzisztor")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("BC549")) << t.screen();
  EXPECT_EQ(t.screen().find("BC550"), std::string::npos) << t.screen();

  // Three parts marked and compared side by side.
  for (const char* k : {"Space", "Right", "Space", "Right", "Space", "F10"}) t.key(k);
  ASSERT_TRUE(t.waitFor("Polaritás")) << t.screen();
  const std::string table = t.screen();
  for (const char* name : {"BC546", "BC547", "BC548", "Ucbo", "NPN"}) {
    EXPECT_NE(table.find(name), std::string::npos) << name << "\n" << table;
  }
  EXPECT_EQ(table.find("BC549"), std::string::npos) << table;
  t.key("Right");
  EXPECT_TRUE(t.waitFor("Kollektor-bázis feszültség")) << t.screen();
  t.key("Escape");  // the table and the list end; back in the class menu
  t.key("Escape");  // the class menu, then the search by name ends
  ASSERT_TRUE(t.waitFor("Adatok szerint")) << t.screen();

  // Adatok szerint: PNP only, in the first class.
  t.key("Down");
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("Kisjelü tranzisztor")) << t.screen();
  t.key("Enter");
  ASSERT_TRUE(t.waitFor("minimum      maximum")) << t.screen();
  for (const char* k : {"P", "N", "P", "C-j"}) t.key(k);  // C-j is Ctrl-Enter
  ASSERT_TRUE(t.waitFor("BC557")) << t.screen();
  const std::string list = t.screen();
  EXPECT_EQ(list.find("BC547"), std::string::npos) << list;
  EXPECT_NE(list.find("2N3906"), std::string::npos) << list;
  t.key("M-x");
  EXPECT_EQ(t.exitCode(), 0) << t.screen();
  EXPECT_EQ(t.format("#{alternate_on}"), "0\n");
}

}  // namespace
