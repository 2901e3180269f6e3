// The display and keyboard the toolkit uses.
#include "platform/console.hpp"

namespace tevor::platform {

Console& console() {
  static Console instance;
  return instance;
}

void installConsole(Display* display, Keyboard* keyboard) {
  console().display = display;
  console().keyboard = keyboard;
}

}  // namespace tevor::platform
