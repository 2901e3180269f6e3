// Text-mode reading of whole files and their line-by-line reads.
#include "platform/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tevor::platform {

std::string textModeText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == 0x1A) break;  // the DOS end-of-file mark
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
  }
  return out;
}

// One open, one read of the size fstat gives (more reads only when the file grows meanwhile),
// one close: the main loop reads the intro text each time the menu bar comes back.
std::optional<std::string> readTextModeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string bytes;
  bytes.resize(::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1
                                                       : 4096);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return textModeText(std::string_view(bytes.data(), used));
}

std::vector<std::string> lineReads(std::string_view text, std::size_t maxChars) {
  std::vector<std::string> reads;
  if (maxChars == 0) return reads;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxChars) {
      if (text[end++] == '\n') break;
    }
    reads.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return reads;
}

}  // namespace tevor::platform
