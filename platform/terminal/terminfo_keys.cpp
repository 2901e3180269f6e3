// terminfo's kbs and colors through ncurses' tinfo library when it was found at build time, from
// a single setupterm: reading the database is a noticeable part of the start-up.
#include "platform/terminal/terminfo_keys.hpp"

#ifdef TEVOR_HAVE_TINFO
#include <curses.h>
#include <term.h>
#include <unistd.h>
#endif

namespace tevor::platform::terminal {

TerminfoFacts readTerminfo(const char* term) {
  TerminfoFacts facts;
#ifdef TEVOR_HAVE_TINFO
  if (term == nullptr || *term == '\0') return facts;
  int err = 0;
  TERMINAL* saved = cur_term;
  // No output descriptor is needed: setupterm only reads the database here.
  if (setupterm(term, -1, &err) != OK) return facts;
  const char* kbs = tigetstr(const_cast<char*>("kbs"));
  if (kbs != nullptr && kbs != reinterpret_cast<char*>(-1) && kbs[0] == 0x08 && kbs[1] == 0) {
    facts.kbs = 0x08;
  }
  const int colours = tigetnum(const_cast<char*>("colors"));
  facts.colours = colours < 0 ? 0 : colours;
  TERMINAL* ours = set_curterm(saved);
  del_curterm(ours);
#else
  (void)term;
#endif
  return facts;
}

}  // namespace tevor::platform::terminal
