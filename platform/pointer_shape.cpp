#include "platform/pointer_shape.h"

namespace kervo {

namespace {

uint16_t column_bit(int column) {
  return static_cast<uint16_t>(1u << (15 - column));
}

}  // namespace

Pixel Shape::at(int row, int column) const {
  const bool screen = (screen_mask[static_cast<size_t>(row)] & column_bit(column)) != 0;
  const bool cursor = (cursor_mask[static_cast<size_t>(row)] & column_bit(column)) != 0;
  if (screen) return cursor ? Pixel::Inverted : Pixel::Transparent;
  return cursor ? Pixel::White : Pixel::Black;
}

void Shape::set(int row, int column, Pixel p) {
  const uint16_t bit = column_bit(column);
  auto assign = [bit](uint16_t& word, bool on) {
    word = static_cast<uint16_t>(on ? (word | bit) : (word & ~bit));
  };
  assign(screen_mask[static_cast<size_t>(row)], p == Pixel::Transparent || p == Pixel::Inverted);
  assign(cursor_mask[static_cast<size_t>(row)], p == Pixel::White || p == Pixel::Inverted);
}

int Shape::count(Pixel p) const {
  int n = 0;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) n += at(r, c) == p ? 1 : 0;
  }
  return n;
}

std::array<uint16_t, 32> Shape::words() const {
  std::array<uint16_t, 32> w{};
  for (size_t i = 0; i < 16; ++i) {
    w[i] = screen_mask[i];
    w[i + 16] = cursor_mask[i];
  }
  return w;
}

Shape Shape::from_words(const std::array<uint16_t, 32>& words) {
  Shape s;
  for (size_t i = 0; i < 16; ++i) {
    s.screen_mask[i] = words[i];
    s.cursor_mask[i] = words[i + 16];
  }
  return s;
}

}  // namespace kervo
