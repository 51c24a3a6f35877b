#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msh/imported.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// An X bitmap: "#define NAME_width 16", "#define NAME_height 16", optionally NAME_x_hot and
// NAME_y_hot, then "static char NAME_bits[] = { 0x.., ... };" (unsigned char, or short words
// as X10 wrote them). Bit 0 of the first byte of a row is its leftmost pixel.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::optional<HotSpot> hot;
  std::vector<bool> bits;  // row by row from the top

  bool at(int x, int y) const { return bits[static_cast<size_t>(y * width + x)]; }
};

// The file starts, after blanks and comments, with a #define, as X bitmaps do.
bool looks_like_xbm(std::string_view bytes);

// Only 16 x 16 bitmaps: any other size is an error naming it.
std::optional<Bitmap> read_xbm(std::string_view text, std::string* error);

// X's cursor rule: where the mask is set, a set source bit is the foreground (black) and a clear
// one the background (white); outside the mask the pointer is transparent. Without a mask a set
// bit is black and a clear one transparent. The hot spot is the source's.
Imported xbm_pointer(const Bitmap& source, const Bitmap* mask);

}  // namespace kervo::msh
