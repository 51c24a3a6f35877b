#pragma once

#include <cstddef>

namespace kervo {

// Image blocks: a 4-byte header (width and height, 16-bit little-endian) and then the rows, two
// pixels a byte, the left one in the high nibble, each row padded to whole bytes.
constexpr size_t kImageHeader = 4;

inline size_t image_bytes(int width, int height) {
  if (width <= 0 || height <= 0) return kImageHeader;
  return kImageHeader + static_cast<size_t>((width + 1) / 2) * static_cast<size_t>(height);
}

// What imagesize reports: the block's size, or 0xFFFF for one of 64 KB or more.
inline unsigned image_size(int left, int top, int right, int bottom) {
  const size_t n = image_bytes(right - left + 1, bottom - top + 1);
  return n >= 0xFFFF ? 0xFFFFu : static_cast<unsigned>(n);
}

// The block's width and height when its header agrees with its size.
bool image_header(const void* block, size_t bytes, int* width, int* height);
// Writes the header of a w x h block (negative sizes as 0).
void put_image_header(void* block, int width, int height);
// Whether a sound block drawn at (left, top) lies wholly on the screen.
bool image_fits(int left, int top, const void* block, size_t bytes);

}  // namespace kervo
