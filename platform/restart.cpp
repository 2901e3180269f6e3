// Replacing the process by a new run of the same program.
#include "platform/restart.hpp"

#include <unistd.h>

namespace tevor::platform {

void execSelf(const std::string& programName, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programName.c_str()));
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
}

}  // namespace tevor::platform
