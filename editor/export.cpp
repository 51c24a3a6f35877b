#include "editor/export.h"

#include <cstdint>
#include <cstdio>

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

}  // namespace

std::string cursortext(const kervo::Shape& pontr) {
  const auto words = pontr.words();
  std::string t = "unsigned int pontr[]={";
  char word[8];
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == 16) t += '\n';  // the empty line between the masks
    if (i % 4 == 0) t += '\n';
    std::snprintf(word, sizeof word, "0x%.4x", words[i]);
    t += word;
    // Every word but the very last is followed by ", ", at a line's end too.
    if (i != words.size() - 1) t += ", ";
  }
  t += "};\n";
  return t;
}

bool exportcursor(const char* fil) {
  std::string reason;
  if (write_text_file(fil, cursortext(gridshape()), &reason)) return true;
  bell();
  std::fprintf(stderr, "kervo: cannot write %s: %s\n", fil, reason.c_str());
  return false;
}
