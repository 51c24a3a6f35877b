#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kervo {

// What the driver does at one pointer pixel: (screen AND screen mask) XOR cursor mask.
enum class Pixel {
  Black,        // screen bit 0, cursor bit 0
  White,        // screen bit 0, cursor bit 1
  Transparent,  // screen bit 1, cursor bit 0
  Inverted,     // screen bit 1, cursor bit 1
};

// A graphics pointer as the mouse driver's function 9 takes it and as the editor saves it: 16
// screen-mask words, then 16 cursor-mask words, a word a row from the top, bit 15 the leftmost
// column.
struct Shape {
  std::array<uint16_t, 16> screen_mask{};
  std::array<uint16_t, 16> cursor_mask{};

  bool operator==(const Shape&) const = default;

  Pixel at(int row, int column) const;
  void set(int row, int column, Pixel p);
  int count(Pixel p) const;
  // The 32 words in the order of the file and of the driver's table.
  std::array<uint16_t, 32> words() const;
  static Shape from_words(const std::array<uint16_t, 32>& words);
};

// A hot spot, from the pointer's top-left pixel.
struct HotSpot {
  int x = 0;
  int y = 0;
};

}  // namespace kervo
