// Holds back what is written to standard error while the screen belongs to the full-screen
// display, and writes it out once the terminal is the user's again, so no message is lost
// behind the alternate screen or under a cleared console.
#pragma once

namespace tevor::platform::terminal {

// From now on, standard error goes to a buffer when it is a terminal. Calling it again does
// nothing; the application may call it first thing, before the terminal is set up.
void holdStandardError();
// Gives standard error its terminal back and writes out what was held.
void releaseStandardError();
// The same for a signal handler: async-signal-safe, no allocation.
void releaseStandardErrorFromSignal();

}  // namespace tevor::platform::terminal
