#pragma once

#include <array>
#include <cstdio>
#include <string>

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

inline std::string exported(const Grid& g) {
  std::string t = "unsigned int pontr[]={\r\n";
  for (int mask = 0; mask < 2; ++mask) {
    for (size_t r = 0; r < 16; ++r) {
      unsigned w = 0;
      for (size_t c = 0; c < 16; ++c) {
        const int p = g[r][c];
        if (mask == 0 ? (p == 14 || p == 5) : (p == 15 || p == 5)) w |= 0x8000u >> c;
      }
      char word[8];
      std::snprintf(word, sizeof word, "0x%04x", w);
      t += word;
      t += mask == 1 && r == 15 ? "};" : ", ";
      if (r % 4 == 3) t += "\r\n";
    }
    if (mask == 0) t += "\r\n";
  }
  return t;
}

}  // namespace kervo::test
