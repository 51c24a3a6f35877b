#include "editor/export.h"

#include <cstdint>

#include "editor/grid.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// Blacken 0 and Whiten 15 clear the screen-mask bit, Transparency 14 and Reversal 5 set it;
// Whiten and Reversal set the cursor-mask bit.
uint16_t maskword(int r, bool screenmask) {
  uint16_t w = 0;
  for (int c = 0; c < CELLS; ++c) {
    const unsigned p = getpixel(cellx(c), celly(r));
    const bool set = screenmask ? (p == 5 || p == 14) : (p == 5 || p == 15);
    if (set) w = static_cast<uint16_t>(w | (1u << (15 - c)));
  }
  return w;
}

// Every screen-mask row before every cursor-mask row, with the pointer hidden so that it neither
// covers nor changes the cells.
kervo::Shape gridshape() {
  kervo::Shape s;
  hidemouse();
  for (int r = 0; r < CELLS; ++r) s.screen_mask[static_cast<size_t>(r)] = maskword(r, true);
  for (int r = 0; r < CELLS; ++r) s.cursor_mask[static_cast<size_t>(r)] = maskword(r, false);
  showmouse();
  return s;
}

// Appends s at *at.
void put(char*& at, const char* s) {
  while (*s != '\0') *at++ = *s++;
}

}  // namespace

void cursortext(const kervo::Shape& pontr, char (&t)[kCursorText]) {
  const auto words = pontr.words();
  char* at = t;
  put(at, "unsigned int pontr[]={");
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == 16) put(at, "\n");  // the empty line between the masks
    if (i % 4 == 0) put(at, "\n");
    put(at, "0x");
    for (int shift = 12; shift >= 0; shift -= 4)
      *at++ = "0123456789abcdef"[(words[i] >> shift) & 0xF];
    // Every word but the very last is followed by ", ", at a line's end too.
    if (i != words.size() - 1) put(at, ", ");
  }
  put(at, "};\n");
  *at = '\0';
}

bool exportcursor(const char* fil) {
  char text[kCursorText];
  cursortext(gridshape(), text);
  const char* reason = "";
  if (write_text_file(fil, text, &reason)) return true;
  bell();
  const char* const line[] = {"kervo: cannot write ", fil, ": ", reason, "\n"};
  for (const char* part : line) write_error(part);
  return false;
}
