// The terminal's character set: which codeset is followed, the bytes each code page 437 glyph
// goes out as in Latin-2 (letters, frames through the line-drawing set, stand-ins), what a typed
// Latin-2 byte stands for, and the codeset of a generated Latin-2 locale.
#include "platform/terminal/charset.hpp"

#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "tests/platform/terminal/latin2_locale.hpp"

namespace tevor::platform::terminal {
namespace {

// The line-drawing sets of xterm (designating G0) and of tmux (SO/SI, G1 set up by enacs), as
// their terminfo entries give them.
const LineDrawing kXtermLines = {"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
                                 "\x1b(B", ""};
const LineDrawing kTmuxLines = {"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                "\x0e", "\x0f", "\x1b(B\x1b)0"};

Charset latin2(const LineDrawing& lines) {
  Charset cs;
  std::string error;
  EXPECT_TRUE(eightBitCharset("ISO-8859-2", lines, cs, error)) << error;
  return cs;
}

uint8_t byteOf(std::string_view cp437) {
  return static_cast<uint8_t>(cp437[0]);
}

TEST(Charset, Latin2GlyphsAreLettersLinesOrStandIns) {
  struct Case {
    std::string_view glyph;  // one code page 437 byte
    const LineDrawing* lines;
    char sent;
    bool lineDrawing;
  };
  const Case cases[] = {
      // letters and signs Latin-2 has: its own bytes
      {"á"_cp, &kXtermLines, '\xE1', false},
      {"é"_cp, &kXtermLines, '\xE9', false},
      {"í"_cp, &kXtermLines, '\xED', false},
      {"ó"_cp, &kXtermLines, '\xF3', false},
      {"ö"_cp, &kXtermLines, '\xF6', false},
      {"ú"_cp, &kXtermLines, '\xFA', false},
      {"ü"_cp, &kXtermLines, '\xFC', false},
      {"É"_cp, &kXtermLines, '\xC9', false},
      {"Ö"_cp, &kXtermLines, '\xD6', false},
      {"Ü"_cp, &kXtermLines, '\xDC', false},
      {"ß"_cp, &kXtermLines, '\xDF', false},
      {"°"_cp, &kXtermLines, '\xB0', false},  // before the line-drawing degree sign
      {"§"_cp, &kXtermLines, '\xA7', false},  // a control glyph (0x15) Latin-2 has
      {"A"_cp, &kXtermLines, 'A', false},
      // frames and shades: the line-drawing set, double lines as single ones
      {"╔"_cp, &kXtermLines, 'l', true},
      {"═"_cp, &kXtermLines, 'q', true},
      {"║"_cp, &kXtermLines, 'x', true},
      {"╝"_cp, &kXtermLines, 'j', true},
      {"┼"_cp, &kXtermLines, 'n', true},
      {"░"_cp, &kXtermLines, 'a', true},
      {"±"_cp, &kXtermLines, 'g', true},
      {"█"_cp, &kXtermLines, '#', false},  // xterm's set has no block
      {"█"_cp, &kTmuxLines, '0', true},
      {"↑"_cp, &kTmuxLines, '-', true},
      // neither: ASCII stand-ins
      {"╔"_cp, nullptr, '+', false},
      {"═"_cp, nullptr, '=', false},
      {"║"_cp, nullptr, '|', false},
      {"░"_cp, nullptr, '.', false},
      {"à"_cp, &kXtermLines, 'a', false},
      {"ñ"_cp, &kXtermLines, 'n', false},
      {"µ"_cp, &kXtermLines, 'u', false},
      {"Ω"_cp, &kXtermLines, 'O', false},
      {"½"_cp, &kXtermLines, '%', false},
      {"☺"_cp, &kXtermLines, 'o', false},
      {"►"_cp, &kXtermLines, '>', false},
  };
  const Charset xterm = latin2(kXtermLines), tmux = latin2(kTmuxLines), none = latin2({});
  for (const Case& c : cases) {
    const Charset& cs = c.lines == &kXtermLines ? xterm : c.lines == &kTmuxLines ? tmux : none;
    const Glyph& g = cs.glyphs[byteOf(c.glyph)];
    const std::string what = cp437ToUtf8(c.glyph) + (c.lines == nullptr ? " without lines" : "");
    ASSERT_EQ(g.size, 1) << what;
    EXPECT_EQ(g.bytes[0], c.sent) << what;
    EXPECT_EQ(g.lineDrawing, c.lineDrawing) << what;
  }
  EXPECT_EQ(xterm.lineDrawingOn, "\x1b(0");
  EXPECT_EQ(xterm.lineDrawingOff, "\x1b(B");
  EXPECT_EQ(tmux.lineDrawingSetUp, "\x1b(B\x1b)0");
  EXPECT_EQ(none.lineDrawingOn, "");
}

// Whatever the codeset, every glyph is one byte that no terminal takes for a control.
TEST(Charset, EveryGlyphIsOneSendableByte) {
  for (const char* codeset : {"ISO-8859-2", "ISO-8859-1", "CP1250", "KOI8-R", "CP852"}) {
    Charset cs;
    std::string error;
    ASSERT_TRUE(eightBitCharset(codeset, kTmuxLines, cs, error)) << error;
    for (int b = 0; b < 256; ++b) {
      const Glyph& g = cs.glyphs[b];
      const auto u = static_cast<unsigned char>(g.bytes[0]);
      ASSERT_EQ(g.size, 1) << codeset << " byte " << b;
      EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0))
          << codeset << " byte " << b << " goes out as " << int(u);
    }
  }
  const Charset ascii = asciiCharset();
  for (int b = 0; b < 256; ++b) {
    const Glyph& g = ascii.glyphs[b];
    EXPECT_TRUE(g.size == 1 && g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F && !g.lineDrawing) << b;
  }
}

// Latin-2 letters typed: code page 437's own, the stand-ins of ő ű Ő Ű Á Í Ó Ú, else none.
TEST(Charset, TypedLatin2Bytes) {
  struct Case {
    uint8_t typed;
    int cp437;
  };
  const Case cases[] = {
      {0xE1, 0xA0},  // á
      {0xE9, 0x82},  // é
      {0xF6, 0x94},  // ö
      {0xF5, 0x94},  // ő as ö
      {0xFB, 0x81},  // ű as ü
      {0xD5, 0x99},  // Ő as Ö
      {0xDB, 0x9A},  // Ű as Ü
      {0xC1, 'A'},   // Á
      {0xCD, 'I'},   // Í
      {0xD3, 'O'},   // Ó
      {0xDA, 'U'},   // Ú
      {0xC9, 0x90},  // É
      {0xB1, -1},    // ą: none
      {0x85, -1},    // a C1 control
  };
  const Charset cs = latin2({});
  EXPECT_TRUE(cs.eightBit);
  for (const Case& c : cases) EXPECT_EQ(cs.typedBytes[c.typed], c.cp437) << int(c.typed);
}

TEST(Charset, ChoiceOfTheCharset) {
  struct Case {
    const char* choice;  // TEVOR_CHARSET
    const char* locale;  // the locale's codeset
    bool ok;
    const char* name;
  };
  const Case cases[] = {
      {nullptr, "UTF-8", true, "UTF-8"},
      {nullptr, "", true, "UTF-8"},                // no locale, or one not installed
      {nullptr, "ANSI_X3.4-1968", true, "UTF-8"},  // C and POSIX say nothing of the terminal
      {nullptr, "ISO-8859-2", true, "ISO-8859-2"},
      {nullptr, "EUC-JP", true, "UTF-8"},  // not 8-bit: as before
      {nullptr, "NO-SUCH-SET", true, "UTF-8"},
      {"", "ISO-8859-2", true, "ISO-8859-2"},  // empty is unset
      {"utf-8", "ISO-8859-2", true, "UTF-8"},
      {"UTF8", "ISO-8859-2", true, "UTF-8"},
      {"ascii", "UTF-8", true, "ASCII"},
      {"latin2", "UTF-8", true, "latin2"},
      {"EUC-JP", "UTF-8", false, ""},
      {"no-such-set", "ISO-8859-2", false, ""},
  };
  for (const Case& c : cases) {
    Charset cs;
    std::string error;
    const std::string what = std::string(c.choice ? c.choice : "(unset)") + " / " + c.locale;
    ASSERT_EQ(chooseCharset(c.choice, c.locale, kXtermLines, cs, error), c.ok) << what;
    if (!c.ok) {
      EXPECT_EQ(error.rfind("TEVOR_CHARSET: ", 0), 0u) << what << ": " << error;
      continue;
    }
    EXPECT_EQ(cs.name, c.name) << what;
    EXPECT_EQ(cs.eightBit, cs.name != "UTF-8" && cs.name != "ASCII") << what;
    if (cs.name == "UTF-8") {
      EXPECT_EQ(std::string(cs.glyphs[0xC9].bytes, cs.glyphs[0xC9].size), "╔") << what;
    }
  }
}

TEST(Charset, CodesetOfAGeneratedLatin2Locale) {
  const testing::Latin2Locale& locale = testing::Latin2Locale::get();
  if (!locale.ok()) GTEST_SKIP() << locale.reason();
  const testing::ScopedEnv path("LOCPATH", locale.path().c_str());
  {
    const testing::ScopedEnv all("LC_ALL", testing::Latin2Locale::kName);
    EXPECT_EQ(localeCodeset(), "ISO-8859-2");
  }
  const testing::ScopedEnv all("LC_ALL", "C");
  EXPECT_EQ(localeCodeset(), "ANSI_X3.4-1968");
}

// The names answered without reading the locale, and the order the variables are taken in.
TEST(Charset, CodesetOfALocaleNamedAsUtf8OrC) {
  struct Case {
    const char *all, *ctype, *lang, *codeset;
  };
  const Case cases[] = {
      {"", "", "", "ANSI_X3.4-1968"},        {"POSIX", "hu_HU.UTF-8", "", "ANSI_X3.4-1968"},
      {"", "xx_YY.utf8", "C", "UTF-8"},  // not installed: the same output as an installed one
      {"", "", "hu_HU.UTF-8@euro", "UTF-8"}, {"C.UTF-8", "hu_HU.ISO-8859-2", "", "UTF-8"},
  };
  for (const Case& c : cases) {
    const testing::ScopedEnv all("LC_ALL", c.all), ctype("LC_CTYPE", c.ctype), lang("LANG", c.lang);
    EXPECT_EQ(localeCodeset(), c.codeset) << c.all << " " << c.ctype << " " << c.lang;
  }
}

}  // namespace
}  // namespace tevor::platform::terminal
