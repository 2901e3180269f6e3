// tevor-screen-demo: windows, a message box, a yes/no question and the status line on the real
// terminal. It shows the code of every key read and the Alt and Insert bits of the status word,
// so the terminal backend can be tried by hand and checked by the end-to-end test.
//   tevor-screen-demo [--pid-file PATH] [--stderr TEXT]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/terminal/stderr_capture.hpp"
#include "platform/terminal/terminal.hpp"
#include "toolkit/screen/key_dispatch.hpp"
#include "toolkit/screen/message_box.hpp"
#include "toolkit/screen/status_line.hpp"
#include "toolkit/screen/text_output.hpp"
#include "toolkit/screen/toolkit_start.hpp"
#include "toolkit/screen/video.hpp"
#include "toolkit/screen/windows.hpp"

namespace {

using namespace tevor;
using platform::literals::operator""_cp;
namespace keys = platform::keys;

struct Demo {
  screen::WindowId windows[3] = {-1, -1, -1};
  screen::WindowId keyWindow = -1;
  int current = 0;
  int altPolls = 0;  // idle polls that saw the Alt bit
  bool altShown = false;
  uint16_t lastStatus = 0xFFFF;
};
Demo g_demo;

screen::WindowId makeWindow(int top, int left, int bottom, int right, const char* title,
                            int16_t attr) {
  screen::WindowSpec spec;
  spec.flags = screen::WF_SHOWN | screen::WF_HIDE_CURSOR;
  spec.top = static_cast<int16_t>(top);
  spec.left = static_cast<int16_t>(left);
  spec.bottom = static_cast<int16_t>(bottom);
  spec.right = static_cast<int16_t>(right);
  spec.title = title;
  spec.frameInactive = screen::kFrameSingle;
  spec.frameActive = screen::kFrameDouble;
  spec.normalAttr = attr;
  spec.frameAttrInactive = attr;
  spec.titleAttrInactive = attr;
  spec.frameAttrActive = static_cast<int16_t>((attr & 0xF0) | 0x0F);
  spec.titleAttrActive = static_cast<int16_t>((attr & 0xF0) | 0x0E);
  return screen::createWindow(spec);
}

// The window with every attribute: 16 backgrounds by 16 foregrounds.
void fillColours(screen::WindowId w) {
  for (int bg = 0; bg < 16; ++bg) {
    std::string row;
    for (int fg = 0; fg < 16; ++fg) {
      row += '\x01';
      row += static_cast<char>(bg * 16 + (fg == 0 ? 0x80 : fg));  // never a 0 byte inside
      row += static_cast<char>(fg < 10 ? '0' + fg : 'A' + fg - 10);
    }
    screen::putTextAt(w, static_cast<int16_t>(bg), 0, row.c_str(), 0x07);
  }
}

void showKey(uint16_t key) {
  const std::string text = "Billentyü: "_cp.c_str() + std::to_string(key) + "     ";
  screen::putTextAt(g_demo.keyWindow, 0, 1, text.c_str(), screen::ATTR_NORMAL);
}

// Shows the Alt and Insert bits; counts the polls that saw Alt (F12 gives exactly one).
void idleHook() {
  const uint16_t s = screen::biosKeyStatus();
  const bool alt = (s & platform::kStatusAlt) != 0;
  if (alt && !g_demo.altShown) ++g_demo.altPolls;
  g_demo.altShown = alt;
  if (s == g_demo.lastStatus) return;
  g_demo.lastStatus = s;
  std::string text =
      std::string(alt ? "Alt: le " : "Alt: fel") + " (" + std::to_string(g_demo.altPolls) + ")  ";
  text += (s & platform::kStatusInsert) ? "Beszúrás "_cp.c_str() : "Felülírás"_cp.c_str();
  screen::putTextAt(g_demo.keyWindow, 1, 1, text.c_str(), screen::ATTR_NORMAL);
}

}  // namespace

int main(int argc, char** argv) {
  const char* pidFile = nullptr;
  const char* message = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--pid-file") == 0) pidFile = argv[i + 1];
    if (std::strcmp(argv[i], "--stderr") == 0) message = argv[i + 1];
  }
  platform::terminal::holdStandardError();
  std::string error;
  std::unique_ptr<platform::terminal::Terminal> term = platform::terminal::Terminal::open(error);
  if (!term) {
    platform::terminal::releaseStandardError();
    std::fprintf(stderr, "tevor-screen-demo: %s\n", error.c_str());
    return 1;
  }
  if (pidFile != nullptr) {
    if (FILE* f = std::fopen(pidFile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  if (message != nullptr) std::fprintf(stderr, "%s\n", message);
  platform::installConsole(term.get(), term.get());
  if (!screen::startKeyboard(10, 16, 10) || !screen::startWindows(1, 16, 5)) return 2;
  screen::video().rowLimit = static_cast<int16_t>(screen::video().rowLimit - 1);
  screen::pushStatus(
      "\x01\x1E"
      "Tab\x02 ablak  \x01\x1E"
      "Enter\x02 üzenet  \x01\x1E"
      "K\x02 kérdés  \x01\x1E"
      "F12\x02 Alt  \x01\x1E"
      "Alt-X\x02 vége"_cp.c_str(),
      0x30);

  g_demo.windows[0] = makeWindow(1, 2, 12, 40, " Súgó "_cp.c_str(), 0x17);
  g_demo.windows[1] = makeWindow(4, 30, 21, 66, " Színek "_cp.c_str(), 0x07);
  g_demo.windows[2] = makeWindow(14, 4, 19, 34, " Billentyük "_cp.c_str(), 0x4F);
  g_demo.keyWindow = g_demo.windows[2];
  screen::putTextAt(g_demo.windows[0], 0, 1,
                    "Tevor képernyö próba\n\n"
                    " Tab   : következö ablak\n"
                    " Enter : üzenet\n"
                    " K     : kérdés\n"
                    " Alt-X : vége\n\n"
                    " ░▒▓█ éáíóöúü ÉÖÜ µ±≥"_cp.c_str(),
                    screen::ATTR_NORMAL);
  // The bytes below 0x20 are in-band codes for putText: written as characters, they show
  // their glyphs.
  char glyphs[33] = {};
  for (int b = 1; b < 32; ++b) glyphs[b - 1] = static_cast<char>(b);
  glyphs[31] = 0x7F;
  screen::writeChars(g_demo.windows[0], 8, 1, 32, glyphs);
  fillColours(g_demo.windows[1]);
  showKey(0);
  screen::activateWindow(g_demo.windows[0]);
  screen::setIdleHook(idleHook);
  screen::keyTables().idleHookEnabled = 1;

  for (;;) {
    const uint16_t key = screen::getKey();
    showKey(key);
    if (key == keys::kAltX) break;
    if (key == keys::kTab) {
      g_demo.current = (g_demo.current + 1) % 3;
      screen::activateWindow(g_demo.windows[g_demo.current]);
    } else if (key == keys::kEnter) {
      screen::showMessage(9, 20, "Ez egy üzenet.\nTovább bármi"_cp.c_str(), " Üzenet "_cp.c_str());
    } else if (key == 'k' || key == 'K') {
      if (screen::askYesNo(9, 20, "Kilépsz ?"_cp.c_str(), " Kérdés "_cp.c_str()) == 'I') break;
    }
  }
  screen::stopWindows(1);
  screen::stopKeyboard();
  platform::installConsole(nullptr, nullptr);
  term.reset();
  std::fprintf(stderr, "tevor-screen-demo: vége\n");
  return 0;
}
