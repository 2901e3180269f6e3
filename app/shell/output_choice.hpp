// Where printed output goes: the default LPT1, a printer port LPTn given on the command line
// (letters in either case), or any other name, a file that is appended to.
#pragma once

#include <cstdint>
#include <string>

namespace tevor::app {

struct OutputChoice {
  bool valid = true;      // false: "LPT" followed by no usable port number
  std::string path;       // as given ("LPT1" by default)
  int16_t printerNumber;  // 0-3 for LPT1-LPT4; 3 also for a file
  bool isFile = false;
  std::string device;  // the printer device of a port ("/dev/lp0" for LPT1)
};

// arg null: no second argument.
OutputChoice chooseOutput(const char* arg);

}  // namespace tevor::app
