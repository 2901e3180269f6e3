// Where the program's data files (colour file, text files) are found: the current directory
// first, then the installed data directory, so an installed program works from any directory.
#pragma once

#include <string>
#include <string_view>

namespace tevor::platform {

// The installed data directory: $TEVOR_DATA_DIR when set, else the one chosen at build time.
std::string dataDirectory();

// The path of name in the current directory when a regular file is there, else in the data
// directory when it is there; empty when neither has it.
std::string findDataFile(std::string_view name);

// True when path names an existing regular file (directories and devices are not found).
bool isRegularFile(const std::string& path);

}  // namespace tevor::platform

namespace tevor::platform {

// The current drive is never A: on Linux; tests can say otherwise to reach the question that
// offers to change the disk.
bool currentDriveIsA();
void setCurrentDriveIsA(bool isA);

}  // namespace tevor::platform
