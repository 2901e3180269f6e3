// Finding the data files beside the program or in its installed data directory.
#include "platform/data_files.hpp"

#include <sys/stat.h>

#include <cstdlib>

#ifndef TEVOR_DATA_DIR
#define TEVOR_DATA_DIR "/usr/local/share/tevor"
#endif

namespace tevor::platform {

std::string dataDirectory() {
  const char* env = std::getenv("TEVOR_DATA_DIR");
  return env != nullptr && *env != '\0' ? env : TEVOR_DATA_DIR;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string findDataFile(std::string_view name) {
  std::string here(name);
  if (isRegularFile(here)) return here;
  std::string installed = dataDirectory() + "/" + here;
  if (isRegularFile(installed)) return installed;
  return {};
}

}  // namespace tevor::platform

namespace tevor::platform {

namespace {
bool g_driveA = false;
}  // namespace

bool currentDriveIsA() {
  return g_driveA;
}
void setCurrentDriveIsA(bool isA) {
  g_driveA = isA;
}

}  // namespace tevor::platform
