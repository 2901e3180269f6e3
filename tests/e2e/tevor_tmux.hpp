// tevor in a private tmux server at 80 x 25 for end-to-end tests: a scratch copy of the demo
// directory, the pane's screen text, keys sent one at a time, and the program's exit code.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tevor::e2e {

namespace fs = std::filesystem;

inline std::string run(const std::string& command, int* status = nullptr) {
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

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string quote(const std::string& s) {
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

inline bool haveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

}  // namespace tevor::e2e
