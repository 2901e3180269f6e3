// Standard error held in a memory file while the terminal shows the full-screen display.
#include "platform/terminal/stderr_capture.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tevor::platform::terminal {
namespace {

// File descriptors only, so that a signal handler can use them.
volatile int g_originalFd = -1;  // the terminal standard error had
volatile int g_bufferFd = -1;    // where it goes meanwhile

void copyOut(int from, int to) {
  if (lseek(from, 0, SEEK_SET) < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      done += w;
    }
  }
}

}  // namespace

void holdStandardError() {
  if (g_bufferFd >= 0 || !isatty(STDERR_FILENO)) return;
  std::fflush(stderr);
  int buffer = memfd_create("tevor-stderr", MFD_CLOEXEC);
  if (buffer < 0) {
    char path[] = "/tmp/tevor-stderr-XXXXXX";
    buffer = mkostemp(path, O_CLOEXEC);
    if (buffer < 0) return;
    unlink(path);
  }
  const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (original < 0 || dup2(buffer, STDERR_FILENO) < 0) {
    if (original >= 0) close(original);
    close(buffer);
    return;
  }
  g_originalFd = original;
  g_bufferFd = buffer;
}

void releaseStandardErrorFromSignal() {
  const int original = g_originalFd;
  const int buffer = g_bufferFd;
  if (buffer < 0 || original < 0) return;
  g_bufferFd = -1;
  g_originalFd = -1;
  dup2(original, STDERR_FILENO);
  copyOut(buffer, STDERR_FILENO);
  close(buffer);
  close(original);
}

void releaseStandardError() {
  std::fflush(stderr);
  releaseStandardErrorFromSignal();
}

}  // namespace tevor::platform::terminal
