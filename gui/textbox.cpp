#include <cstring>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// The most characters a box holds: text keeps one byte for its terminating NUL.
constexpr int16_t kMostChars = sizeof textbox::text - 1;

// Ticks of the BIOS clock (about 18.2 a second) between two blinks of the caret.
constexpr int32_t kBlinkTicks = 7;

// The caret is a column just after the text; the first one of an edit is a pixel shorter at
// each end.
void caret(const textbox& t, int16_t k) {
  line(k, t.yl + 2, k, t.yr - 3);
}

int16_t caretcolumn(const textbox& t) {
  return static_cast<int16_t>(t.xl + textwidth(t.text) + 5);
}

// Clears from the text's left edge to just past the caret at k, which is where the last text
// ended, and draws the text anew.
void redraw(const textbox& t, int16_t k) {
  setfillstyle(SOLID_FILL, 63);
  bar(t.xl + 3, t.yl + 2, k + 2, t.yr - 2);
  setcolor(0);
  outtextxy(t.xl + 3, t.yl + 2, t.text);
}

// Copies at most kMostChars of s into the box; s may be the box's own text.
void keep(textbox& t, const char* s) {
  size_t len = std::strlen(s);
  if (len > static_cast<size_t>(kMostChars)) len = kMostChars;
  std::memmove(t.text, s, len);
  t.text[len] = '\0';
}

// The clock as the BIOS counts it, compared the way 32-bit arithmetic does: a count near the
// top of the range wraps instead of overflowing.
bool blinkdue(int32_t tick1, int32_t tick2) {
  return static_cast<int32_t>(static_cast<uint32_t>(tick1) + kBlinkTicks) <= tick2;
}

}  // namespace

// An empty box, not locked; it is placed and drawn by show.
textbox::textbox()
    : xl(0), yl(0), xr(0), yr(0), color(0), maxlength(0), kpos(0), np(-1), text(), locked(0) {}

void textbox::show(int16_t xp, int16_t yp, int16_t length) {
  if (length > kMostChars) length = kMostChars;
  hidemouse();
  smallfont(6, 6, 15, 10);
  setcolor(0);
  setfillstyle(SOLID_FILL, 63);
  // Wide enough for `length` of the widest letter.
  char widest[sizeof text] = {};
  if (length > 0) std::memset(widest, 'H', static_cast<size_t>(length));
  const int16_t width = static_cast<int16_t>(textwidth(widest) + 15);
  const int16_t height = static_cast<int16_t>(textheight(widest) + 7);
  std::memset(text, 0, sizeof text);
  bar(xp, yp, xp + width, yp + height);
  // A dark edge on the left and top only: the box is sunk into its panel.
  line(xp, yp + height, xp, yp);
  line(xp, yp, xp + width, yp);
  xl = xp;
  yl = yp;
  xr = static_cast<int16_t>(xp + width);
  yr = static_cast<int16_t>(yp + height);
  kpos = static_cast<int16_t>(xl + 5);
  np = -1;
  maxlength = length;
  showmouse();
}

// A preset is shown whole even when it is longer than the box's length: the user can only
// shorten it.
void textbox::textval(const char* tex) {
  keep(*this, tex);
  hidemouse();
  smallfont(6, 6, 15, 10);
  redraw(*this, kpos);
  kpos = caretcolumn(*this);
  showmouse();
  np = static_cast<int16_t>(std::strlen(text) - 1);
}

void textbox::lock(char value) {
  locked = value;
}

char* textbox::texti() {
  return text;
}

// Edits at the end of the text until Enter or Tab. Backspace takes the last character back and
// printable characters are added while the length allows; every other key only lets the caret
// blink on.
void textbox::textenter() {
  if (locked == 1) return;
  hidemouse();
  smallfont(6, 6, 15, 10);
  int16_t k = kpos;
  int16_t n = np;
  int8_t colo = 0;  // 0 while the caret is shown black, 1 while it is hidden in white
  setcolor(0);
  line(k, yl + 3, k, yr - 4);
  int32_t tick1 = biostime(0, 0);
  const int16_t room = maxlength < kMostChars ? maxlength : kMostChars;
  for (;;) {
    const int16_t ch = inputk();
    if (ch == K_ENTER || ch == K_TAB) break;
    if (ch == K_BACKSPACE || (ch >= K_SPACE && ch <= 126)) {
      if (ch == K_BACKSPACE) {
        if (n >= 0) {
          text[n] = '\0';
          --n;
        }
      } else if (n < room - 1) {
        ++n;
        text[n] = static_cast<char>(ch);
        text[n + 1] = '\0';
      }
      redraw(*this, k);
      k = caretcolumn(*this);
      colo = 0;
      caret(*this, k);
      tick1 = biostime(0, 0);
    } else {
      const int32_t tick2 = biostime(0, 0);
      if (blinkdue(tick1, tick2)) {
        if (colo == 0) {
          setcolor(63);
          colo = 1;
        } else {
          setcolor(0);
          colo = 0;
        }
        caret(*this, k);
        tick1 = biostime(0, 0);
      }
    }
  }
  kpos = k;
  np = n;
  setcolor(63);
  caret(*this, k);
  showmouse();
}
