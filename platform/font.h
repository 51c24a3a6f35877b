#pragma once

#include <cstddef>

namespace kervo::font {

// The small stroked font: every printable ASCII character (32..126) as polylines on a design
// grid, drawn one pixel wide, scaled by the user character size and placed by its top-left
// corner. It is monospaced: at 1:1 the advance is 39/7 pixels and the height 10.
//
// Design grid: x from 0 to 4, y from 0 (top of the cell) to 9; capitals stand on y = 7 with
// their tops at y = 1, lower case has its x-height at y = 3, descenders reach y = 9.
constexpr int kDesignWidth = 4;
constexpr int kDesignHeight = 9;

struct Scale {
  int multx = 1;
  int divx = 1;
  int multy = 1;
  int divy = 1;
};

// Pen offset of character i of a string, from the string's x.
int pen_offset(int i, const Scale& s);
int text_width(size_t chars, const Scale& s);
int text_height(const Scale& s);
int scale_x(int u, const Scale& s);
int scale_y(int v, const Scale& s);

// The strokes of character c: polylines separated by single spaces, each a run of points
// written as two digits "xy" on the design grid ("0747" is a line from (0, 7) to (4, 7); a
// single point is one dot). Empty for a space and for characters outside 32..126.
const char* glyph(unsigned char c);

}  // namespace kervo::font
