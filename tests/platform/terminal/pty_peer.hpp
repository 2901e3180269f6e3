// The far side of a pseudo-terminal for tests of the terminal backend: records what the
// program writes, answers its start-up probe like a chosen terminal, and types keys.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tevor::testing {

class PtyPeer {
 public:
  // answers: what the terminal says after it reads the DA1 query (CSI c); empty: it stays mute.
  // A test that forks starts the reading thread after the fork (startReading), since a child
  // forked beside a running thread may find the allocator locked.
  explicit PtyPeer(std::string answers = "\x1b[?62;22c", int rows = 25, int cols = 80,
                   bool startNow = true)
      : answers_(std::move(answers)) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, &ws) != 0) return;
    slavePath_ = name;
    termios t{};
    tcgetattr(slave_, &t);
    before_ = t;
    if (startNow) startReading();
  }
  void startReading() {
    if (!reader_.joinable()) reader_ = std::thread([this] { readLoop(); });
  }
  ~PtyPeer() {
    hangUp();
    close(slave_);
  }
  // Closes the terminal's side: the program's reads end with an error, as after a hang-up.
  void hangUp() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const char* slavePath() const { return slavePath_.c_str(); }
  int slaveFd() const { return slave_; }
  int masterFd() const { return master_; }
  const termios& termiosBefore() const { return before_; }
  termios termiosNow() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

  void type(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
  }
  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  std::string received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
  }
  // Waits until what was received contains text (up to a second).
  bool waitFor(std::string_view text, int ms = 2000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (received().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  void readLoop() {
    std::string pendingQuery;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      // A query split over two reads is found once: the match must end in the new bytes.
      const std::size_t from = received_.size() > 2 ? received_.size() - 2 : 0;
      received_.append(buf, static_cast<std::size_t>(n));
      if (!answers_.empty() && received_.find("\x1b[c", from) != std::string::npos) {
        [[maybe_unused]] const ssize_t w = write(master_, answers_.data(), answers_.size());
      }
    }
  }

  std::string answers_;
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  termios before_{};
  std::thread reader_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string received_;
};

}  // namespace tevor::testing
