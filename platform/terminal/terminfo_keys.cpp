// terminfo's kbs through ncurses' tinfo library when it was found at build time.
#include "platform/terminal/terminfo_keys.hpp"

#ifdef TEVOR_HAVE_TINFO
#include <curses.h>
#include <term.h>
#include <unistd.h>
#endif

namespace tevor::platform::terminal {

uint8_t terminfoBackspace(const char* term) {
#ifdef TEVOR_HAVE_TINFO
  if (term == nullptr || *term == '\0') return 0x7F;
  int err = 0;
  TERMINAL* saved = cur_term;
  // Output to /dev/null's descriptor is not needed: setupterm only reads the database here.
  if (setupterm(term, -1, &err) != OK) return 0x7F;
  const char* kbs = tigetstr(const_cast<char*>("kbs"));
  const uint8_t result =
      (kbs != nullptr && kbs != reinterpret_cast<char*>(-1) && kbs[0] == 0x08 && kbs[1] == 0)
          ? 0x08
          : 0x7F;
  TERMINAL* ours = set_curterm(saved);
  del_curterm(ours);
  return result;
#else
  (void)term;
  return 0x7F;
#endif
}

int terminfoColours(const char* term) {
#ifdef TEVOR_HAVE_TINFO
  if (term == nullptr || *term == '\0') return -1;
  int err = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term, -1, &err) != OK) return -1;
  const int colours = tigetnum(const_cast<char*>("colors"));
  TERMINAL* ours = set_curterm(saved);
  del_curterm(ours);
  return colours < 0 ? 0 : colours;
#else
  (void)term;
  return -1;
#endif
}

}  // namespace tevor::platform::terminal
