// Running the program again in place of the running one, through /proc/self/exe so that it
// does not depend on the current directory or on how the program was started.
#pragma once

#include <string>
#include <vector>

namespace tevor::platform {

// Replaces the process by the program with argv[0] = programName and the given arguments.
// Returns only when that failed (errno set).
void execSelf(const std::string& programName, const std::vector<std::string>& arguments);

}  // namespace tevor::platform
