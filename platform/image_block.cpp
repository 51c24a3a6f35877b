#include "platform/image_block.h"

#include <cstdint>

#include "platform/geometry.h"

namespace kervo {

bool image_header(const void* block, size_t bytes, int* width, int* height) {
  if (block == nullptr || bytes < kImageHeader) return false;
  const auto* in = static_cast<const uint8_t*>(block);
  *width = in[0] | (in[1] << 8);
  *height = in[2] | (in[3] << 8);
  return image_bytes(*width, *height) == bytes;
}

void put_image_header(void* block, int width, int height) {
  auto* out = static_cast<uint8_t*>(block);
  const int w = width > 0 ? width : 0, h = height > 0 ? height : 0;
  out[0] = static_cast<uint8_t>(w & 0xFF);
  out[1] = static_cast<uint8_t>(w >> 8);
  out[2] = static_cast<uint8_t>(h & 0xFF);
  out[3] = static_cast<uint8_t>(h >> 8);
}

bool image_fits(int left, int top, const void* block, size_t bytes) {
  int w = 0, h = 0;
  if (!image_header(block, bytes, &w, &h)) return false;
  // Subtracted rather than added, so that no coordinate overflows.
  return left >= 0 && top >= 0 && left <= kScreenWidth - w && top <= kScreenHeight - h;
}

}  // namespace kervo
