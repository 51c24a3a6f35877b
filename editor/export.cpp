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

}  // namespace

std::string cursortext() {
  std::string t = "unsigned int pontr[]={";
  char word[8];
  hidemouse();
  for (int r = 0; r < CELLS; ++r) {
    if (r % 4 == 0) t += '\n';
    std::snprintf(word, sizeof word, "0x%.4x", maskword(r, true));
    t += word;
    t += ", ";
  }
  t += '\n';
  for (int r = 0; r < CELLS; ++r) {
    if (r % 4 == 0) t += '\n';
    std::snprintf(word, sizeof word, "0x%.4x", maskword(r, false));
    t += word;
    if (r != CELLS - 1) t += ", ";
  }
  t += "};\n";
  showmouse();
  return t;
}

bool exportcursor(const char* fil) {
  std::string reason;
  if (write_text_file(fil, cursortext(), &reason)) return true;
  bell();
  std::fprintf(stderr, "kervo: cannot write %s: %s\n", fil, reason.c_str());
  return false;
}
