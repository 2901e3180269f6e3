// tevor itself in tmux at 80 x 25, as a new user runs it: the demo catalogue in the current
// directory, a class opened, a data sheet shown and printed to a file, Alt-X; afterwards the
// terminal is as before. Also the start-up failures, whose messages stay readable.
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

TEST(TevorEndToEnd, ClassDataSheetPrintedToAFileThenAltX) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is missing";
  DemoDirectory demo;
  TevorInTmux t(demo, "demo.dat lista.txt");
  ASSERT_TRUE(t.waitFor("tevor bemutató katalógus")) << t.screen();
  ASSERT_TRUE(t.waitFor("Osztályok          Keresés")) << t.screen();
  EXPECT_TRUE(t.waitFor("Fömenü Alt Fömenü kiválasztás Alt+kb. Vége Alt_X")) << t.screen();
  EXPECT_EQ(t.format("#{alternate_on}"), "1\n");

  t.key("M-o");  // Alt-O: the class pull-down
  ASSERT_TRUE(t.waitFor("║Kisjelü tranzisztor║")) << t.screen();
  t.key("Enter");  // the element list of the first class
  ASSERT_TRUE(t.waitFor("2N2222A")) << t.screen();
  t.key("Enter");  // the data sheet of its first row
  ASSERT_TRUE(t.waitFor("Tipusszám :2N2222A")) << t.screen();
  t.key("C-p");  // print it
  ASSERT_TRUE(t.waitFor("Kiirtam a file-ba !")) << t.screen();
  t.key("Enter");
  t.key("M-x");  // Alt-X from inside the data sheet
  EXPECT_EQ(t.exitCode(), 0) << t.screen();

  // The terminal is the user's again: the normal screen with what was there before.
  EXPECT_EQ(t.format("#{alternate_on}"), "0\n");
  EXPECT_EQ(t.format("#{cursor_flag}"), "1\n");
  EXPECT_NE(t.screen().find("a parancssor elotte"), std::string::npos) << t.screen();

  const std::string printed = readFile(demo.path() / "lista.txt");
  EXPECT_NE(printed.find("2N2222A"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Tipussz\xA0m :"), std::string::npos) << printed;  // code page 437
  EXPECT_EQ(printed.find('\r'), std::string::npos);  // LF line ends in a file
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\f');
}

TEST(TevorEndToEnd, MalformedCatalogueIsRefusedWithAMessageLeftOnTheScreen) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is missing";
  DemoDirectory demo;
  std::ofstream(demo.path() / "rossz.dat", std::ios::binary) << std::string(64, '\x05');
  TevorInTmux t(demo, "rossz.dat");
  EXPECT_EQ(t.exitCode(), 1) << t.screen();
  EXPECT_TRUE(t.waitFor("rossz.dat")) << t.screen();
  EXPECT_EQ(t.format("#{alternate_on}"), "0\n");
}

TEST(TevorEndToEnd, APrinterNameThatIsNoPortIsShownAndStaysReadable) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is missing";
  DemoDirectory demo;
  TevorInTmux t(demo, "demo.dat LPT0");
  ASSERT_TRUE(t.waitFor("Nem létezö nyomtató !")) << t.screen();
  EXPECT_TRUE(t.waitFor("KILÉPÉS bármely gomb")) << t.screen();
  t.key("Space");
  EXPECT_EQ(t.exitCode(), 1) << t.screen();
  EXPECT_EQ(t.format("#{alternate_on}"), "0\n");
  EXPECT_TRUE(t.waitFor("Nem létezö nyomtató !")) << t.screen();  // on the normal screen now
}

TEST(TevorEndToEnd, MissingCatalogueAndCommandLineAnswers) {
  DemoDirectory demo;
  const std::string cd = "cd " + quote(demo.path().string()) + " && " + TEVOR_PROGRAM;
  int rc = -1;
  EXPECT_NE(run(cd + " nincs.dat 2>&1 </dev/null", &rc).find("Nem találom a katalógus filét !"),
            std::string::npos);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(run(cd + " 2>&1", &rc).find("File név kötelezö !"), std::string::npos);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(run(cd + " a b c d 2>&1", &rc).find("Tul sok paraméter !"), std::string::npos);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(run(cd + " --help", &rc).find("Használat: tevor katalógus-file [kimenet]"),
            std::string::npos);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(run(cd + " --version", &rc).find("tevor "), std::string::npos);
  EXPECT_EQ(rc, 0);
}

}  // namespace
