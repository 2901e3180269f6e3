// Start-up: the toolkit, the arguments, the I/O error answer, the catalogue file, the output,
// the usage guide's line count, the colour file and status texts, the catalogue itself and
// the first status text. A failure ends the program with its message and exit code.
#pragma once

namespace tevor::app {

// "File név kötelezö !" or "Tul sok paraméter !" for a wrong argument count, else null.
const char* argumentCountError(int argc);

// "Nem találom a katalógus filét !" when name is no regular file and no disk can be changed
// (the current drive is not A:), else null.
const char* catalogueMissingError(const char* name);

// Runs the start-up on the installed console; returns once the main screen can be built.
void startUp(int argc, char** argv);

}  // namespace tevor::app
