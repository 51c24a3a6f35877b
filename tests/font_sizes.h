#pragma once

#include <string>

#include "platform/graphics.h"

namespace kervo::test {

struct Size {
  int multx, divx, multy, divy;
  int height;
};
// Every size the program draws text in, with the height it must have.
constexpr Size kSizes[] = {{6, 6, 12, 10, 12},
                           {6, 6, 14, 10, 14},
                           {6, 6, 15, 10, 15},
                           {7, 6, 13, 10, 13},
                           {7, 6, 14, 10, 14}};

inline void style(const Size& s) {
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(s.multx, s.divx, s.multy, s.divy);
}

inline std::string printable() {
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  return all;
}

}  // namespace kervo::test
