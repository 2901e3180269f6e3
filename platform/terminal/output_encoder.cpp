// The output encoder: changed cells of a screen image as escape sequences and glyphs.
// Sequences follow xterm's control sequences (ECMA-48 CUP, CHA and SGR).
#include "platform/terminal/output_encoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.hpp"

namespace tevor::platform::terminal {
namespace {

// DOS order has blue in bit 0 and red in bit 2; ANSI has them the other way round.
constexpr int ansiColour(int dos) {
  return (dos & 0x8) | ((dos & 1) << 2) | (dos & 2) | ((dos >> 2) & 1);
}

// The 16-colour SGR code of DOS colour dos: base (30 foreground, 40 background) plus the ANSI
// colour, the bright ones from base + 60 (90-97, 100-107).
constexpr int sgrColour(int base, int dos) {
  const int a = ansiColour(dos);
  return a < 8 ? base + a : base + 60 + a - 8;
}

// The CGA palette in DOS order (brown is AA5500, not dark yellow).
constexpr uint32_t kCgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The writers below put their bytes at a pointer into room made beforehand (see Sink) and return
// where they end: a few bytes at a time, a string's append would cost more than the bytes.
// "00" to "99", for numbers put two digits at a time.
constexpr std::array<char, 200> kTwoDigits = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

char* putNumber(char* p, int n) {
  if (n < 10) {
    *p++ = static_cast<char>('0' + n);
    return p;
  }
  if (n < 100) {
    std::memcpy(p, &kTwoDigits[2 * static_cast<std::size_t>(n)], 2);
    return p + 2;
  }
  char buf[12];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) *p++ = buf[--len];
  return p;
}

char* putText(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

char* putRgb(char* p, std::string_view selector, uint32_t rgb) {
  p = putText(p, selector);
  p = putNumber(p, (rgb >> 16) & 0xFF);
  *p++ = ';';
  p = putNumber(p, (rgb >> 8) & 0xFF);
  *p++ = ';';
  return putNumber(p, rgb & 0xFF);
}

// The longest sequence one writer puts: a complete attribute in 24-bit colour, or a move with
// its gap.
constexpr std::size_t kLongestSequence = 64;

// SGR for attribute attr, complete: it resets first.
char* putAttribute(char* p, uint8_t attr, const EncoderOptions& options) {
  const int fg = attr & 0x0F;
  const bool bit7 = (attr & 0x80) != 0;
  const int bg = ((attr >> 4) & 0x07) | (bit7 && !options.blinkBit ? 0x8 : 0);
  const bool blink = bit7 && (options.blinkBit || options.mode == ColourMode::kMonochrome);
  p = putText(p, "\x1b[0");
  switch (options.mode) {
    case ColourMode::kAnsi16: {
      const int f = ansiColour(fg), b = ansiColour(bg);
      if (options.boldForBright) {
        if (f >= 8) p = putText(p, ";1");
        *p++ = ';';
        p = putNumber(p, 30 + (f & 7));
        *p++ = ';';
        p = putNumber(p, 40 + (b & 7));
        break;
      }
      *p++ = ';';
      p = putNumber(p, sgrColour(30, fg));
      *p++ = ';';
      p = putNumber(p, sgrColour(40, bg));
      break;
    }
    case ColourMode::kTrueColour:
      p = putRgb(p, ";38;2;", kCgaPalette[fg]);
      p = putRgb(p, ";48;2;", kCgaPalette[bg]);
      break;
    case ColourMode::kMonochrome: {
      // The monochrome adapter: foreground 1 underlines, background 7 on foreground 0 is
      // reverse video, bit 3 is high intensity, foreground and background 0 are invisible.
      const int low = attr & 0x77;
      if ((attr & 0x08) != 0) p = putText(p, ";1");
      if ((low & 0x07) == 1) p = putText(p, ";4");
      if (low == 0x70) p = putText(p, ";7");
      if (low == 0x00) p = putText(p, ";8");
      break;
    }
  }
  if (blink) p = putText(p, ";5");
  *p++ = 'm';
  return p;
}

}  // namespace

std::string_view glyphUtf8(uint8_t ch) {
  const Glyph& g = utf8Glyphs()[ch];
  return {g.bytes, g.size};
}

void appendAttribute(std::string& out, uint8_t attr, const EncoderOptions& options) {
  char buf[kLongestSequence];
  out.append(buf, putAttribute(buf, attr, options));
}

namespace {

// The decimal digits a count is weighed with (three from 100 on).
constexpr int digits(int n) {
  return 1 + (n >= 10 ? 1 : 0) + (n >= 100 ? 1 : 0);
}

// A count of 1 is left out (its default).
constexpr int countBytes(int n) {
  return n == 1 ? 0 : digits(n);
}

// Relative cursor moves (ECMA-48 CUU, CUD, CUF, VPA, CHA, and the control bytes LF, CR, BS),
// weighed and put by the same rules: the shortest, ties going to the first one named below.

// A step of rows in the same column: VPA, CUU or CUD, line feeds down (the scrolling region is
// the whole screen here and `to` is on it, so line feeds never scroll).
int verticalBytes(int from, int to) {
  if (to > from) {
    // Down, CUD counts no further than VPA: line feeds up to four rows, else CUD.
    const int n = to - from;
    return n <= 4 ? n : 3 + digits(n);
  }
  if (from == to) return 0;
  return 3 + std::min(digits(to + 1), countBytes(from - to));
}

// A step of columns in the same row: CR to the first column, else CHA, CUF forward, BS back or
// CR and CUF. (CR and CUF is never shorter than CUF alone: it counts at least as far.)
int horizontalBytes(int from, int to) {
  if (from == to) return 0;
  if (to == 0) return 1;
  // Forward, CUF counts no further than CHA.
  if (to > from) return 3 + countBytes(to - from);
  // Back, CHA and CR with CUF take four bytes at least.
  const int back = from - to;
  if (back <= 4) return back;
  return std::min({3 + digits(to + 1), back, 4 + countBytes(to)});
}

char* putCount(char* p, int n, char final) {
  *p++ = '\x1b';
  *p++ = '[';
  if (n != 1) p = putNumber(p, n);
  *p++ = final;
  return p;
}

// n copies of byte b; a run of line feeds or backspaces is chosen only below six bytes, so
// eight are stored at once.
char* putRepeat(char* p, char b, int n) {
  const uint64_t bytes = 0x0101010101010101ULL * static_cast<unsigned char>(b);
  std::memcpy(p, &bytes, sizeof bytes);
  return p + n;
}

char* putAbsolute(char* p, int n, char final) {
  *p++ = '\x1b';
  *p++ = '[';
  p = putNumber(p, n + 1);
  *p++ = final;
  return p;
}

char* putVertical(char* p, int from, int to) {
  if (from == to) return p;
  const int n = to > from ? to - from : from - to;
  const int vpa = 3 + digits(to + 1), relative = 3 + countBytes(n);
  if (to > from && n < std::min(vpa, relative)) return putRepeat(p, '\n', n);
  if (relative < vpa) return putCount(p, n, to > from ? 'B' : 'A');
  return putAbsolute(p, to, 'd');
}

char* putHorizontal(char* p, int from, int to) {
  if (from == to) return p;
  if (to == 0) {
    *p++ = '\r';
    return p;
  }
  const int cha = 3 + digits(to + 1);
  if (to > from) {
    const int n = to - from;
    return 3 + countBytes(n) < cha ? putCount(p, n, 'C') : putAbsolute(p, to, 'G');
  }
  const int back = from - to;
  if (4 + countBytes(to) < std::min(cha, back)) {
    *p++ = '\r';
    return putCount(p, to, 'C');
  }
  return back < cha ? putRepeat(p, '\b', back) : putAbsolute(p, to, 'G');
}

int cupBytes(int row, int col) {
  return 4 + digits(row + 1) + digits(col + 1);
}

char* putCup(char* p, int row, int col) {
  p = putText(p, "\x1b[");  // CUP
  p = putNumber(p, row + 1);
  *p++ = ';';
  p = putNumber(p, col + 1);
  *p++ = 'H';
  return p;
}

// The bytes putMove writes for a move to (row, col).
int moveBytes(int row, int col, const EncoderState& state) {
  if (state.row == row && state.col == col) return 0;
  if (state.row < 0 || state.col < 0) return cupBytes(row, col);
  // Within the row a step of columns is always shorter than CUP.
  if (state.row == row) return horizontalBytes(state.col, col);
  // CUP takes six bytes at least.
  const int relative = verticalBytes(state.row, row) + horizontalBytes(state.col, col);
  return relative < 6 ? relative : std::min(relative, cupBytes(row, col));
}

// CUP where the position is unknown or nothing shorter reaches it; otherwise a step of rows
// and a step of columns, the shortest of each.
char* putMove(char* p, int row, int col, EncoderState& state) {
  const int fromRow = state.row, fromCol = state.col;
  if (fromRow == row && fromCol == col) return p;
  state.row = row;
  state.col = col;
  if (fromRow < 0 || fromCol < 0) return putCup(p, row, col);
  if (fromRow == row) return putHorizontal(p, fromCol, col);
  const int relative = verticalBytes(fromRow, row) + horizontalBytes(fromCol, col);
  if (relative < 6 || relative < cupBytes(row, col))
    return putHorizontal(putVertical(p, fromRow, row), fromCol, col);
  return putCup(p, row, col);
}

}  // namespace

void appendMove(std::string& out, int row, int col, EncoderState& state) {
  char buf[kLongestSequence];
  out.append(buf, putMove(buf, row, col, state));
}

namespace {

const Charset& utf8Charset() {
  static const Charset utf8;
  return utf8;
}

// Bytes gathered on the stack and appended to a string a block at a time.
class Sink {
 public:
  // Room made by room() takes any one sequence a writer puts, and a few glyphs.
  static constexpr std::size_t kRoom = 4 * kLongestSequence;

  explicit Sink(std::string& out) : out_(out) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { flush(); }

  // Room for kRoom bytes from the pointer returned; done() keeps what was put there.
  char* room() {
    if (used_ + kRoom > sizeof buf_) flush();
    return buf_ + used_;
  }
  void done(char* end) { used_ = static_cast<std::size_t>(end - buf_); }
  void append(std::string_view text) {
    flush();
    out_.append(text);
  }
  void flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  std::string& out_;
  char buf_[2048];
  std::size_t used_ = 0;
};

// Puts one glyph, switching the line-drawing set on or off first where it has to (the switch
// goes straight to the sink: its length is the terminal's). Returns where the glyph ends, in
// fresh room when the set was switched.
char* putGlyph(char* p, Sink& sink, const Glyph& g, const Charset& charset, EncoderState& state) {
  if (g.lineDrawing != state.lineDrawing) {
    sink.done(p);
    sink.append(g.lineDrawing ? charset.lineDrawingOn : charset.lineDrawingOff);
    state.lineDrawing = g.lineDrawing;
    p = sink.room();
  }
  std::memcpy(p, g.bytes, sizeof g.bytes);
  return p + g.size;
}

// A gap of unchanged cells within a row is cheaper to write again than to jump over when its
// glyphs take no more bytes than the move and it needs no change of attribute or character set.
bool rewriteGap(std::span<const Cell> row, int from, int to, const GlyphTable& glyphs,
                const EncoderState& state) {
  // Most gaps hold another attribute: told at the first cell, before the move is weighed.
  if (row[from].attr != state.attr || glyphs[row[from].ch].lineDrawing != state.lineDrawing)
    return false;
  // The glyphs are weighed only until they outweigh the move, a step forward in the row.
  const auto limit = static_cast<std::size_t>(horizontalBytes(from, to));
  std::size_t bytes = 0;
  for (int c = from; c < to; ++c) {
    const Glyph& g = glyphs[row[c].ch];
    if (row[c].attr != state.attr || g.lineDrawing != state.lineDrawing) return false;
    bytes += g.size;
    if (bytes > limit) return false;
  }
  return true;
}

// With 16 colours and nothing but colours in force, a change of attribute needs only the colour
// that changes: SGR 3x/9x or 4x/10x alone, half the bytes of a complete attribute. Where the
// complete form is needed (unknown state, bold, blink or another colour mode) it puts nothing
// and returns nullptr.
char* putColourChange(char* p, int from, uint8_t to, const EncoderOptions& options) {
  if (from < 0 || options.mode != ColourMode::kAnsi16 || options.boldForBright) return nullptr;
  if (options.blinkBit && ((from ^ to) & 0x80) != 0) return nullptr;
  if (options.blinkBit && (to & 0x80) != 0) return nullptr;
  // DOS colours are compared: the map to SGR codes is one to one.
  const int bright = options.blinkBit ? 0 : 0x08;  // bit 7 brightens the background
  const auto background = [&](int attr) {
    return ((attr >> 4) & 0x07) | ((attr & 0x80) != 0 ? bright : 0);
  };
  const int f0 = from & 0x0F, f1 = to & 0x0F, b0 = background(from), b1 = background(to);
  p = putText(p, "\x1b[");
  if (f0 != f1) p = putNumber(p, sgrColour(30, f1));
  if (f0 != f1 && b0 != b1) *p++ = ';';
  if (b0 != b1) p = putNumber(p, sgrColour(40, b1));
  *p++ = 'm';
  return p;
}

// A cell as the 16 bits it takes in memory, for comparing eight at a time.
uint16_t cellBits(Cell cell) {
  uint16_t bits;
  std::memcpy(&bits, &cell, sizeof bits);
  return bits;
}

// Where the row's closing run of blanks of one attribute begins (its length when there is
// none). From there on, at least four cells long, erasing to the end of the line (3 bytes,
// filled with the background in force) is shorter than writing the blanks.
int blankTail(std::span<const Cell> row) {
  int start = static_cast<int>(row.size());
  if (start == 0 || row.back().ch != ' ') return start;
#if defined(__SSE2__)
  // Eight cells at a time from the end, the same as the last one.
  const __m128i last = _mm_set1_epi16(static_cast<int16_t>(cellBits(row.back())));
  for (; start >= 8; start -= 8) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + start - 8));
    const auto same = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(w, last)));
    if (same != 0xFFFF) return start - std::countl_one(same) / 2;
  }
#endif
  while (start > 0 && row[start - 1] == row.back()) --start;
  return start;
}

// The length of the run of blanks of one attribute from column c, when erasing it (ECH, and a
// move past it later) is shorter than writing the blanks in it that changed; else 0. runEnd is
// set to where the run ends: the rest of a run not worth erasing is not weighed again.
int blanksToErase(std::span<const Cell> want, std::span<const Cell> have, int c, bool all,
                  int& runEnd) {
  const int cols = static_cast<int>(want.size());
  runEnd = c + 1;
  if (want[c].ch != ' ') return 0;
  const uint16_t blank = cellBits(want[c]);
  int end = c, changed = 0;
  for (; end < cols && cellBits(want[end]) == blank; ++end)
    changed += all || cellBits(have[end]) != blank ? 1 : 0;
  runEnd = end;
  const int n = end - c;
  const int cost = 3 + (n >= 10 ? 2 : 1);
  return 2 * cost < changed ? n : 0;
}

// A block of rows whose contents moved up (shift > 0) or down (shift < 0) by a few rows, as a
// list or a text window scrolls: the terminal scrolls them within a scrolling region, and only
// the rows that scrolled in are written.
struct Scroll {
  int top = 0, bottom = -1;  // the scrolling region, rows included
  int shift = 0;
  int rowsSaved = 0;  // rows that no longer need writing
};

static_assert(sizeof(Cell) == 2, "rows are compared as bytes");
bool sameRow(std::span<const Cell> a, int ra, std::span<const Cell> b, int rb, int cols) {
  const Cell* x = a.data() + static_cast<std::ptrdiff_t>(ra) * cols;
  const Cell* y = b.data() + static_cast<std::ptrdiff_t>(rb) * cols;
  // Rows of one window mostly begin alike: four cells from the middle tell most of them apart.
  if (cols >= 8) {
    uint64_t u, v;
    std::memcpy(&u, x + cols / 2, sizeof u);
    std::memcpy(&v, y + cols / 2, sizeof v);
    if (u != v) return false;
  }
  return std::memcmp(x, y, sizeof(Cell) * cols) == 0;
}

// A fingerprint of each row (the sum and the exclusive or of its 8-byte words, cheap to take),
// so that the rows compared at each shift are mostly told apart without reading them again;
// equal fingerprints are confirmed by comparing the cells.
void rowPrints(std::span<const Cell> cells, int rows, int cols, std::vector<uint64_t>& prints) {
  prints.resize(static_cast<std::size_t>(rows));
  const std::size_t bytes = sizeof(Cell) * static_cast<std::size_t>(cols);
  const auto* data = reinterpret_cast<const unsigned char*>(cells.data());
  for (int r = 0; r < rows; ++r) {
    const unsigned char* row = data + static_cast<std::size_t>(r) * bytes;
    uint64_t sum = 0, bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      uint64_t w;
      std::memcpy(&w, row + i, sizeof w);
      sum += w;
      bits ^= w;
    }
    for (; i < bytes; ++i) sum = sum * 31 + row[i];
    prints[static_cast<std::size_t>(r)] = sum ^ (bits << 1 | bits >> 63);
  }
}

Scroll findScroll(std::span<const Cell> shown, std::span<const Cell> wanted, int rows, int cols,
                  const std::vector<char>& unchanged, std::vector<uint64_t>& wantedPrints,
                  std::vector<uint64_t>& shownPrints) {
  Scroll best;
  int changedRows = 0;
  for (int r = 0; r < rows; ++r) changedRows += unchanged[r] ? 0 : 1;
  if (changedRows < 3) return best;  // nothing worth scrolling for
  // A shift saves only changed rows that show what the row `shift` away shows now; unless one
  // shift has three of those, nothing scrolls (the common case: a few rows changed in place).
  bool worthLooking = false;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    int candidates = 0;
    const int first = std::max(0, -shift), last = std::min(rows, rows - shift);
    for (int r = first; r < last; ++r) {
      if (unchanged[r] || !sameRow(wanted, r, shown, r + shift, cols)) continue;
      if (++candidates == 3) break;
    }
    if (candidates >= 3) {
      worthLooking = true;
      break;
    }
  }
  if (!worthLooking) return best;
  rowPrints(wanted, rows, cols, wantedPrints);
  rowPrints(shown, rows, cols, shownPrints);
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    int start = -1, saved = 0;
    for (int r = 0; r <= rows; ++r) {
      const int from = r + shift;
      const bool moved = r < rows && from >= 0 && from < rows &&
                         wantedPrints[r] == shownPrints[from] &&
                         sameRow(wanted, r, shown, from, cols);
      if (moved) {
        if (start < 0) start = r, saved = 0;
        if (!unchanged[r]) ++saved;
        continue;
      }
      if (start >= 0 && saved > best.rowsSaved) {
        best.rowsSaved = saved;
        best.shift = shift;
        best.top = shift > 0 ? start : start + shift;
        best.bottom = shift > 0 ? r - 1 + shift : r - 1;
      }
      start = -1;
    }
  }
  return best;
}

}  // namespace

namespace {

// A stretch of changed cells of one attribute in a row, columns c0 to c1 (not included).
struct Span {
  int16_t row, c0, c1;
  uint8_t attr;
};

// What one pass over the cells reads.
struct CellPass {
  std::span<const Cell> shown, wanted;
  int rows = 0, cols = 0;
  bool all = false;
  const std::vector<char>& blanked;    // rows whose shown cells are unknown after a scroll
  const std::vector<char>& unchanged;  // rows the same in shown and wanted before any scroll
  std::vector<int>& tails;             // blankTail of each row with a change
  const GlyphTable& glyphs;
  const Charset& charset;
  const EncoderOptions& options;
  std::vector<Span>& spans;  // row by row, left to right
};

// The lists one call works with, kept from call to call (per thread) so that once the first
// frames have grown them a frame costs no allocation.
struct Scratch {
  std::vector<Cell> scrolled;
  std::vector<char> blanked, unchanged;
  std::vector<int> tails;
  std::vector<Span> spans, sorted;
  std::vector<std::size_t> groupEnds;
  std::vector<uint64_t> wantedPrints, shownPrints;
};

// Cells are compared eight at a time where there is SSE2 (a cell is two bytes, the attribute
// the high byte of each 16-bit lane on a little-endian machine).
static_assert(sizeof(Cell) == 2 && offsetof(Cell, attr) == 1);

// The first column from c on (cols when none) where want and have differ.
int firstChange(const Cell* want, const Cell* have, int c, int cols) {
#if defined(__SSE2__)
  for (; c + 8 <= cols; c += 8) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want + c));
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(have + c));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(w, h)));
    if (same != 0xFFFF) return c + std::countr_zero(~same) / 2;
  }
  if (c < cols && cols >= 8) {
    // The last cells: the row's last eight, those before c taken as unchanged.
    const int at = cols - 8;
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want + at));
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(have + at));
    const unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(w, h))) |
                          ((1U << (2 * (c - at))) - 1);
    return same != 0xFFFF ? at + std::countr_zero(~same) / 2 : cols;
  }
#endif
  while (c < cols && want[c] == have[c]) ++c;
  return c;
}

// Where the span from column c ends: the first column after it whose attribute differs from
// c's, or (unless every cell counts as changed) whose cell is unchanged.
int spanEnd(const Cell* want, const Cell* have, int c, int cols, bool every) {
  const uint8_t attr = want[c].attr;
  int end = c + 1;
#if defined(__SSE2__)
  const __m128i attrs = _mm_set1_epi16(static_cast<int16_t>(attr << 8));
  const __m128i attrBytes = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  // Lanes of the same attribute, and changed ones, of the eight cells from column `at`.
  const auto lanes = [&](int at) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(want + at));
    __m128i go = _mm_cmpeq_epi16(_mm_and_si128(w, attrBytes), attrs);
    if (!every) {
      const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(have + at));
      go = _mm_andnot_si128(_mm_cmpeq_epi16(w, h), go);
    }
    return static_cast<unsigned>(_mm_movemask_epi8(go));
  };
  for (; end + 8 <= cols; end += 8) {
    const unsigned go = lanes(end);
    if (go != 0xFFFF) return end + std::countr_zero(~go) / 2;
  }
  if (end < cols && cols >= 8) {
    // The last cells: the row's last eight, those before end taken as going on.
    const int at = cols - 8;
    const unsigned go = lanes(at) | ((1U << (2 * (end - at))) - 1);
    return go != 0xFFFF ? at + std::countr_zero(~go) / 2 : cols;
  }
#endif
  while (end < cols && want[end].attr == attr && (every || want[end] != have[end])) ++end;
  return end;
}

// Whether the unchanged cells want[from, to), after a changed one, are sure to be written again
// by rewriteGap whatever the order of the writes: three bytes of glyphs at most (no move is
// shorter), no blanks (those are weighed for erasing), in the attribute of the cells around them
// and in the character set of the cell before.
bool rewrittenGap(const Cell* want, int from, int to, const GlyphTable& glyphs) {
  const uint8_t attr = want[from - 1].attr;
  const bool lineDrawing = glyphs[want[from - 1].ch].lineDrawing;
  int bytes = 0;
  for (int c = from; c < to; ++c) {
    const Glyph& g = glyphs[want[c].ch];
    bytes += g.size;
    if (bytes > 3 || want[c].ch == ' ' || want[c].attr != attr || g.lineDrawing != lineDrawing)
      return false;
  }
  return true;
}

// Lists the changed cells of every row once, as spans, for the passes over them.
void listChanges(CellPass& p) {
  p.spans.clear();
  p.tails.assign(static_cast<std::size_t>(p.rows), 0);
  for (int r = 0; r < p.rows; ++r) {
    const bool every = p.all || p.blanked[r];
    if (!every && p.unchanged[r]) continue;
    const std::size_t at = static_cast<std::size_t>(r) * p.cols;
    const Cell* want = p.wanted.data() + at;
    const Cell* have = p.shown.data() + at;
    // Each pass over the changes looks at this row's closing blanks; they are found once.
    p.tails[r] = blankTail(p.wanted.subspan(at, static_cast<std::size_t>(p.cols)));
    const auto add = [&](int c0, int c1) {
      p.spans.push_back({static_cast<int16_t>(r), static_cast<int16_t>(c0),
                         static_cast<int16_t>(c1), want[c0].attr});
    };
    for (int c = every ? 0 : firstChange(want, have, 0, p.cols); c < p.cols;) {
      int end = spanEnd(want, have, c, p.cols, every);
      // The next change after the span (where it ends, when every cell counts as changed).
      int resume = end;
      // A short gap of unchanged cells within the span's attribute is written again, not
      // moved over (see rewriteGap): the span takes it in, and the cells after it.
      while (!every && end < p.cols) {
        resume = firstChange(want, have, end, p.cols);
        if (resume == p.cols || want[resume].attr != want[c].attr ||
            !rewrittenGap(want, end, resume, p.glyphs))
          break;
        end = resume = spanEnd(want, have, resume, p.cols, false);
      }
      add(c, end);
      c = resume;
    }
  }
}

// Glyphs put at most at once: they fit the room a Sink makes.
constexpr int kGlyphsAtOnce = 64;
static_assert(kGlyphsAtOnce * sizeof(Glyph::bytes) <= Sink::kRoom);

// Writes the given spans (row by row, left to right).
void writeCells(std::string& out, const CellPass& p, std::span<const Span> spans,
                EncoderState& state) {
  const int cols = p.cols;
  Sink sink(out);
  int r = -1;
  bool every = false;
  std::span<const Cell> want, have;
  int tail = 0;
  int weighed = 0;  // columns before this were weighed for ECH already
  int next = 0;     // columns before this are written
  for (const Span& s : spans) {
    if (s.row != r) {
      r = s.row;
      every = p.all || p.blanked[r];
      want = p.wanted.subspan(static_cast<std::size_t>(r) * cols, cols);
      have = p.shown.subspan(static_cast<std::size_t>(r) * cols, cols);
      tail = p.tails[r];
      weighed = next = 0;
    }
    for (int c = std::max<int>(s.c0, next); c < s.c1;) {
      // To the cell, in the span's attribute: a gap rewritten or a move, and SGR.
      if (state.row != r || state.col != c) {
        char* q = sink.room();
        if (state.row == r && state.col >= 0 && state.col < c &&
            rewriteGap(want, state.col, c, p.glyphs, state)) {
          // The gap's glyphs are no longer than the move and in the set in force.
          for (int g = state.col; g < c; ++g) {
            const Glyph& glyph = p.glyphs[want[g].ch];
            std::memcpy(q, glyph.bytes, sizeof glyph.bytes);
            q += glyph.size;
          }
          state.col = c;
        }
        sink.done(putMove(q, r, c, state));
      }
      if (s.attr != state.attr) {
        char* q = sink.room();
        char* changed = putColourChange(q, state.attr, s.attr, p.options);
        sink.done(changed != nullptr ? changed : putAttribute(q, s.attr, p.options));
        state.attr = s.attr;
      }
      // The common case: the next cells of the span in the set in force, before the closing
      // blanks and not blanks worth erasing; their glyphs are put at once, in pieces that fit
      // the room made. Kept in locals: the glyphs' bytes are stored through a char pointer,
      // which could alias anything in memory.
      const Cell* cells = want.data();
      const Glyph* glyphs = p.glyphs.data();
      const bool lineDrawing = state.lineDrawing;
      int weighedTo = weighed;
      const int limit = std::min<int>(s.c1, tail);
      char* q = sink.room();
      int end = c;
      for (bool plain = true; plain && end < limit;) {
        const int piece = std::min(limit, end + kGlyphsAtOnce);
        const Cell* at = cells + end;
        for (const Cell* const stop = cells + piece; at < stop; ++at) {
          const uint8_t ch = at->ch;
          const Glyph& g = glyphs[ch];
          if (g.lineDrawing != lineDrawing) [[unlikely]]
            break;
          if (ch == ' ' && at - cells >= weighedTo) [[unlikely]] {
            // A run of blanks not yet weighed: written as it is unless erasing it is shorter.
            int runEnd = 0;
            if (blanksToErase(want, have, static_cast<int>(at - cells), every, runEnd) > 0) break;
            weighedTo = runEnd;
          }
          std::memcpy(q, g.bytes, sizeof g.bytes);
          q += g.size;
        }
        end = static_cast<int>(at - cells);
        plain = end == piece;
        sink.done(q);
        q = sink.room();
      }
      weighed = weighedTo;
      if (end > c) {
        sink.done(q);
        c = end;
        // With autowrap off the cursor stays on the last column; terminals differ on what the
        // next write does there, so the position counts as unknown.
        state.col = end < cols ? end : -1;
        if (state.col < 0) state.row = -1;
        continue;
      }
      // The cell at c is not plain: the closing blanks, blanks worth erasing, or a glyph in the
      // other set.
      if (c >= tail && cols - c >= 4) {
        // EL: erase to the end of the line in the colours in force; the row is done, the
        // cursor stays where it is.
        sink.done(putText(q, "\x1b[K"));
        next = cols;
        break;
      }
      if (const int n = c < weighed ? 0 : blanksToErase(want, have, c, every, weighed); n > 0) {
        q = putText(q, "\x1b[");  // ECH: erase n cells in the colours in force; the cursor stays
        q = putNumber(q, n);
        *q++ = 'X';
        sink.done(q);
        next = c + n;
        c = next;
        continue;
      }
      sink.done(putGlyph(q, sink, p.glyphs[want[c].ch], p.charset, state));
      state.col = c + 1 < cols ? c + 1 : -1;
      if (state.col < 0) state.row = -1;
      ++c;
    }
  }
}

// The spans grouped by attribute, the one in force first, the others in the order they first
// come; within a group row by row, left to right.
void byAttribute(const CellPass& p, int inForce, std::vector<Span>& sorted,
                 std::vector<std::size_t>& groupEnds) {
  groupEnds.clear();
  // Only the entries of the attributes that come are read.
  std::array<int, 256> count{};
  std::array<int, 256> order;
  int groups = 0;
  for (const Span& s : p.spans) {
    if (count[s.attr]++ == 0) order[groups++] = s.attr;
  }
  const auto first = std::find(order.begin(), order.begin() + groups, inForce);
  if (first != order.begin() + groups) std::rotate(order.begin(), first, first + 1);
  std::array<std::size_t, 256> start;
  std::size_t sum = 0;
  for (int g = 0; g < groups; ++g) {
    start[order[g]] = sum;
    sum += static_cast<std::size_t>(count[order[g]]);
    groupEnds.push_back(sum);
  }
  sorted.resize(p.spans.size());
  for (const Span& s : p.spans) sorted[start[s.attr]++] = s;
}

// The bytes of the SGR that writeCells puts to change the attribute in force, `from`, to `to`:
// a change of colour (see putColourChange) counted, a complete attribute put once and its length
// kept.
class SgrBytes {
 public:
  explicit SgrBytes(const EncoderOptions& options)
      : options_(options),
        colourOnly_(options.mode == ColourMode::kAnsi16 && !options.boldForBright),
        bright_(options.blinkBit ? 0 : 0x08) {}

  int operator()(int from, uint8_t to) {
    if (from >= 0 && colourOnly_ && !(options_.blinkBit && ((from | to) & 0x80) != 0)) {
      // CSI, the codes that change (3x/9x two digits, 4x two and 10x three) with a ';' between
      // them, 'm'.
      const bool fg = ((from ^ to) & 0x0F) != 0;
      const int b1 = background(to);
      const bool bg = background(from) != b1;
      return 3 + (fg ? 2 : 0) + (fg && bg ? 1 : 0) + (bg ? 2 + (b1 >> 3) : 0);
    }
    if (complete_[to] == 0) {
      char buf[kLongestSequence];
      complete_[to] = static_cast<uint8_t>(putAttribute(buf, to, options_) - buf);
    }
    return complete_[to];
  }

 private:
  int background(int attr) const {
    return ((attr >> 4) & 0x07) | ((attr & 0x80) != 0 ? bright_ : 0);
  }

  const EncoderOptions& options_;
  bool colourOnly_;
  int bright_;
  std::array<uint8_t, 256> complete_{};
};

// The bytes that moving and changing the attribute take in a pass over the spans in this
// order, the cursor taken to end each span where the span ends; the glyphs, much the same in
// either order, are left out.
// Counting stops once the bytes exceed `limit`.
int overheadBytes(const CellPass& p, std::span<const Span> spans, EncoderState state, SgrBytes& sgr,
                  int limit) {
  int bytes = 0;
  for (const Span& s : spans) {
    if (state.row != s.row || state.col != s.c0) bytes += moveBytes(s.row, s.c0, state);
    if (s.attr != state.attr) {
      bytes += sgr(state.attr, s.attr);
      state.attr = s.attr;
    }
    if (bytes > limit) break;
    state.row = s.row;
    state.col = s.c1 < p.cols ? s.c1 : -1;
    if (state.col < 0) state.row = -1;
  }
  return bytes;
}

}  // namespace

void encodeChanges(std::string& out, std::span<const Cell> shown, std::span<const Cell> wanted,
                   int rows, int cols, bool all, const EncoderOptions& options,
                   EncoderState& state) {
  const Charset& charset = options.charset != nullptr ? *options.charset : utf8Charset();
  const GlyphTable& glyphs = charset.glyphs;
  // Scrolling pays from three rows on: DECSTBM, a move, IND or RI per row, DECSTBM reset.
  static thread_local Scratch scratch;
  std::vector<Cell>& scrolled = scratch.scrolled;
  std::vector<char>& blanked = scratch.blanked;
  std::vector<char>& unchanged = scratch.unchanged;
  blanked.assign(static_cast<std::size_t>(rows), 0);
  unchanged.assign(static_cast<std::size_t>(rows), 0);
  if (!all) {
    for (int r = 0; r < rows; ++r) unchanged[r] = sameRow(wanted, r, shown, r, cols);
    const Scroll s =
        findScroll(shown, wanted, rows, cols, unchanged, scratch.wantedPrints, scratch.shownPrints);
    if (s.rowsSaved >= 3) {
      scrolled.assign(shown.begin(), shown.end());
      char buf[kLongestSequence];
      char* q = putText(buf, "\x1b[");  // DECSTBM: the scrolling region; the cursor goes home
      q = putNumber(q, s.top + 1);
      *q++ = ';';
      q = putNumber(q, s.bottom + 1);
      *q++ = 'r';
      out.append(buf, q);
      state.row = state.col = -1;
      const int n = s.shift > 0 ? s.shift : -s.shift;
      appendMove(out, s.shift > 0 ? s.bottom : s.top, 0, state);
      for (int i = 0; i < n; ++i)
        out += s.shift > 0 ? "\x1b"
                             "D"
                           : "\x1b"
                             "M";  // IND / RI
      out += "\x1b[r";             // the whole screen again; the cursor goes home
      state.row = state.col = 0;
      const auto row = [&](int r) {
        return scrolled.begin() + static_cast<std::ptrdiff_t>(r) * cols;
      };
      if (s.shift > 0) {
        for (int r = s.top; r + n <= s.bottom; ++r) std::copy(row(r + n), row(r + n + 1), row(r));
        for (int r = s.bottom - n + 1; r <= s.bottom; ++r) blanked[r] = true;
      } else {
        for (int r = s.bottom; r - n >= s.top; --r) std::copy(row(r - n), row(r - n + 1), row(r));
        for (int r = s.top; r < s.top + n; ++r) blanked[r] = true;
      }
      shown = scrolled;
      for (int r = s.top; r <= s.bottom; ++r) unchanged[r] = sameRow(wanted, r, shown, r, cols);
    }
  }
  // Row by row, or for a change one attribute after the other when that needs fewer bytes (a
  // table whose rows switch colours several times each). The two orders are weighed by their
  // moves and switches alone (the glyphs are much the same in both), and only where the rows
  // switch attribute eight times or more: with fewer there is little to gain.
  CellPass pass{shown,     wanted,        rows,   cols,    all,     blanked,
                unchanged, scratch.tails, glyphs, charset, options, scratch.spans};
  listChanges(pass);
  int attrs = 0;  // changes of attribute from span to span, at most 8 counted
  int last = state.attr;
  for (std::size_t i = 0; i < pass.spans.size() && attrs < 8; ++i) {
    attrs += pass.spans[i].attr != last ? 1 : 0;
    last = pass.spans[i].attr;
  }
  if (!all && attrs >= 8) {
    std::vector<Span>& sorted = scratch.sorted;
    std::vector<std::size_t>& ends = scratch.groupEnds;
    byAttribute(pass, state.attr, sorted, ends);
    // The order by attribute is weighed first (it is mostly the shorter); row by row is
    // weighed only until it is longer.
    SgrBytes sgr(options);
    const int attrBytes = overheadBytes(pass, sorted, state, sgr, std::numeric_limits<int>::max());
    const int rowBytes = overheadBytes(pass, pass.spans, state, sgr, attrBytes);
    if (attrBytes < rowBytes) {
      std::size_t from = 0;
      for (const std::size_t end : ends) {
        writeCells(out, pass, std::span<const Span>(sorted).subspan(from, end - from), state);
        from = end;
      }
    } else {
      writeCells(out, pass, pass.spans, state);
    }
  } else {
    writeCells(out, pass, pass.spans, state);
  }
  if (state.lineDrawing) {
    out += charset.lineDrawingOff;
    state.lineDrawing = false;
  }
}

}  // namespace tevor::platform::terminal
