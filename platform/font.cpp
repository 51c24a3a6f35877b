#include "platform/font.h"

namespace kervo::font {

// 39/7 pixels a character at 1:1: wide enough that the space-padded menu items line up, and
// textwidth("File  ") at 7/6 comes to 39, where the bar puts "Effects".
int pen_offset(int i, const Scale& s) {
  return i * 39 * s.multx / (7 * s.divx);
}
int text_width(size_t chars, const Scale& s) {
  return pen_offset(static_cast<int>(chars), s);
}
int text_height(const Scale& s) {
  return 10 * s.multy / s.divy;
}
int scale_x(int u, const Scale& s) {
  return u * s.multx / s.divx;
}
int scale_y(int v, const Scale& s) {
  return v * s.multy / s.divy;
}

}  // namespace kervo::font
