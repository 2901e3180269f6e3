// Reading a catalogue file into memory, serialising it back byte for byte, and the crash-safe
// write: temporary file beside the target, written whole, fsynced, renamed over the target.
#include "app/store/catalogue_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/store/catalogue_check_internal.hpp"

namespace tevor::store {

namespace {

std::string errnoText(int err) {
  return std::strerror(err);
}

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

Result<Catalogue> parseCatalogue(std::span<const uint8_t> bytes, std::string_view fileName) {
  Catalogue cat;
  const auto problems = detail::checkBytes(bytes, true, &cat);
  if (!problems.empty()) {
    return Status::failure(
        StoreErrorCode::kMalformed,
        std::string(fileName) + ": not a valid catalogue file: " + problems.front().message);
  }
  return cat;
}

Result<std::vector<uint8_t>> readWholeFile(const std::string& path) {
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) {
    return Status::failure(StoreErrorCode::kOpenFailed,
                           path + ": cannot open the file: " + errnoText(errno));
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    return Status::failure(StoreErrorCode::kOpenFailed, path + ": not a regular file");
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::failure(StoreErrorCode::kReadFailed,
                             path + ": cannot read the file: " + errnoText(errno));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

Result<Catalogue> loadCatalogue(const std::string& path) {
  auto bytes = readWholeFile(path);
  if (!bytes.ok()) return bytes.status();
  return parseCatalogue(bytes.value(), path);
}

Result<std::vector<uint8_t>> serializeCatalogue(const Catalogue& cat) {
  const int present = std::min(cat.sectionsPresent, kMaxSectionsRead);
  std::size_t total = 0;
  bool emptySeen = false;
  for (int k = 0; k < present; ++k) {
    const std::size_t len = cat.sectionSize(k);
    if (len > kMaxSectionSize) {
      return Status::failure(StoreErrorCode::kTooLarge,
                             "section " + std::to_string(k) + " is " + std::to_string(len) +
                                 " bytes long, more than a catalogue section can hold (65535)");
    }
    if (len == 0 && k >= 1) {
      emptySeen = true;
    } else if (emptySeen) {
      return Status::failure(StoreErrorCode::kWouldHideSections,
                             "an empty section lies before section " + std::to_string(k) +
                                 "; reading the file again would lose the sections behind it");
    }
    total += len;
  }
  std::vector<uint8_t> out;
  out.reserve(total + kTrailerSize);
  auto ends = cat.sectionEnd;
  uint32_t running = 0;
  ends[0] = 0;
  for (int k = 0; k < present; ++k) {
    out.insert(out.end(), cat.sectionData[k].begin(), cat.sectionData[k].end());
    running += static_cast<uint32_t>(cat.sectionSize(k));
    ends[k] = running;
    ends[k + 1] = running;
  }
  const std::size_t at = out.size();
  out.resize(at + kTrailerSize);
  for (int k = 0; k < kSectionSlots; ++k) {
    writeU32(out.data() + at + 4 * k, ends[k]);
    writeU16(out.data() + at + 100 + 2 * k, cat.sectionCount[k]);
  }
  return out;
}

FileOps systemFileOps() {
  FileOps ops;
  ops.write = [](int fd, const void* data, std::size_t size) -> long {
    return ::write(fd, data, size);
  };
  ops.fsync = [](int fd) { return ::fsync(fd); };
  ops.rename = [](const char* from, const char* to) { return ::rename(from, to); };
  return ops;
}

Status checkWriteTarget(const std::string& path) {
  const auto fail = [&](StoreErrorCode code, const std::string& what) {
    return Status::failure(code, path + ": " + what);
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return fail(StoreErrorCode::kReadOnlyTarget, "not a regular file");
    // Root may write anything, so the mode bits count as well as access().
    if (::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) {
      return fail(StoreErrorCode::kReadOnlyTarget, "the file is read-only");
    }
    return Status::success();
  }
  if (errno != ENOENT) {
    return fail(StoreErrorCode::kCreateFailed, "cannot reach the file: " + errnoText(errno));
  }
  const std::string dir = directoryOf(path);
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return fail(StoreErrorCode::kCreateFailed,
                "cannot create a file in " + dir + ": " + errnoText(errno));
  }
  return Status::success();
}

Status writeCatalogue(const Catalogue& catalogue, const std::string& path) {
  return writeCatalogue(catalogue, path, systemFileOps());
}

Status writeCatalogue(const Catalogue& catalogue, const std::string& path, const FileOps& ops) {
  auto bytes = serializeCatalogue(catalogue);
  if (!bytes.ok()) return Status::failure(bytes.code(), path + ": " + bytes.message());
  return writeFileSafely(bytes.value(), path, ops);
}

Status writeFileSafely(std::span<const uint8_t> data, const std::string& path, const FileOps& ops) {
  const auto fail = [&](StoreErrorCode code, const std::string& what) {
    return Status::failure(code, path + ": " + what);
  };
  const Status allowed = checkWriteTarget(path);
  if (!allowed.ok()) return allowed;
  // Replace the file a symbolic link points at, not the link; keep an existing file's mode.
  std::string target = path;
  mode_t mode = 0;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  std::string temp = directoryOf(target) + "/.tevor-save-XXXXXX";
  Fd f{::mkostemp(temp.data(), O_CLOEXEC)};
  if (f.fd < 0) {
    return fail(StoreErrorCode::kCreateFailed,
                "cannot create a temporary file beside it: " + errnoText(errno));
  }
  struct Cleanup {
    const std::string& name;
    bool keep = false;
    ~Cleanup() {
      if (!keep) ::unlink(name.c_str());
    }
  } cleanup{temp};

  std::size_t done = 0;
  while (done < data.size()) {
    const long n = ops.write(f.fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(StoreErrorCode::kWriteFailed, "cannot write: " + errnoText(errno));
    if (n == 0) return fail(StoreErrorCode::kWriteFailed, "cannot write: the write fell short");
    done += static_cast<std::size_t>(n);
  }
  if (::fchmod(f.fd, mode) != 0) {
    return fail(StoreErrorCode::kWriteFailed, "cannot set permissions: " + errnoText(errno));
  }
  if (ops.fsync(f.fd) != 0) {
    return fail(StoreErrorCode::kWriteFailed, "cannot flush to disk: " + errnoText(errno));
  }
  const int fd = f.fd;
  f.fd = -1;
  if (::close(fd) != 0) {
    return fail(StoreErrorCode::kWriteFailed, "cannot close: " + errnoText(errno));
  }
  if (ops.rename(temp.c_str(), target.c_str()) != 0) {
    return fail(StoreErrorCode::kRenameFailed, "cannot replace the file: " + errnoText(errno));
  }
  cleanup.keep = true;
  // The rename is durable once the directory is on disk; a failure here loses nothing.
  Fd dir{::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return Status::success();
}

}  // namespace tevor::store
