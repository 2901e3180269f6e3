// The printer check before every print job: a printer port must be ready (and its device is
// opened at the first job), then the job is printed, flushed and confirmed.
#pragma once

#include <string>

#include "platform/keys.hpp"

namespace tevor::app {

// The hotkey handler for Ctrl-P (16, the data sheet) and Alt-P (281, the comparison): checks
// the printer, prints through appState().printJob with key, flushes, beeps and, for a file,
// shows "Kiirtam a file-ba !".
void printerCheckAndPrint(platform::KeyCode key);

// "LPTn printer hiba ?!\nTovább bármi !" with the port's digit.
std::string printerMessage(int printerNumber);

}  // namespace tevor::app
