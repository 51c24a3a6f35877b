#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

// An independent model of the grid for checking saved files: each cell's pixel value (0 black,
// 15 white, 14 transparent, 5 reversed), and the file a save of it must give, worked out from the
// masks' definition rather than from the screen.
namespace kervo::test {

using Grid = std::array<std::array<int, 16>, 16>;

inline Grid empty_grid() {
  Grid g;
  for (auto& row : g) row.fill(14);
  return g;
}

// The 32 words of a pointer: 16 screen-mask words, then 16 cursor-mask words, a row each.
using Words = std::array<uint16_t, 32>;

// Every screen-mask row screen and every cursor-mask row cursor, then the rows given (0..31)
// changed.
inline Words words(uint16_t screen, uint16_t cursor,
                   std::initializer_list<std::pair<size_t, uint16_t>> rows = {}) {
  Words w;
  for (size_t i = 0; i < 32; ++i) w[i] = i < 16 ? screen : cursor;
  for (auto [row, word] : rows) w[row] = word;
  return w;
}

// The saved file for 32 words, laid out by hand: the array's line, four words a line, an empty
// line between the masks, CR LF line ends.
inline std::string saved_file(const Words& w) {
  std::string t = "unsigned int pontr[]={\r\n";
  for (size_t i = 0; i < 32; ++i) {
    if (i == 16) t += "\r\n";
    char word[8];
    std::snprintf(word, sizeof word, "0x%04x", w[i]);
    t += word;
    t += i == 31 ? "};\r\n" : i % 4 == 3 ? ", \r\n" : ", ";
  }
  return t;
}

// The masks of a grid: a screen-mask bit for transparent and reversed cells, a cursor-mask bit
// for white and reversed ones; bit 15 is the leftmost column.
inline Words masks(const Grid& g) {
  Words w{};
  for (size_t r = 0; r < 16; ++r) {
    for (size_t c = 0; c < 16; ++c) {
      const int p = g[r][c];
      if (p == 14 || p == 5) w[r] |= static_cast<uint16_t>(0x8000u >> c);
      if (p == 15 || p == 5) w[16 + r] |= static_cast<uint16_t>(0x8000u >> c);
    }
  }
  return w;
}

inline std::string exported(const Grid& g) {
  return saved_file(masks(g));
}

}  // namespace kervo::test
