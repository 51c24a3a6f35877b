#include "msh/rgba.h"

#include <cstdio>

namespace kervo::msh {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

std::string rgb_hex(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%.6X", rgb & 0xFFFFFFu);
  return buf;
}

Image shape_to_rgba(const Shape& shape, uint32_t invert_colour) {
  Image img;
  img.width = 16;
  img.height = 16;
  img.argb.reserve(256);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      switch (shape.at(r, c)) {
        case Pixel::Black:
          img.argb.push_back(kOpaque);
          break;
        case Pixel::White:
          img.argb.push_back(kOpaque | 0xFFFFFFu);
          break;
        case Pixel::Transparent:
          img.argb.push_back(0);
          break;
        case Pixel::Inverted:
          img.argb.push_back(kOpaque | invert_colour);
          break;
      }
    }
  }
  return img;
}

FromRgba rgba_to_shape(const Image& picture, uint32_t invert_colour) {
  FromRgba out;
  if (picture.width != 16 || picture.height != 16) {
    out.error = "the picture is " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height) + " pixels; a pointer is 16 x 16";
    return out;
  }
  Shape shape;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const uint32_t p = picture.argb[static_cast<size_t>(r * 16 + c)];
      const uint32_t alpha = p >> 24, rgb = p & 0xFFFFFFu;
      Pixel kind;
      if (alpha == 0) {
        kind = Pixel::Transparent;
      } else if (alpha == 0xFF && rgb == 0) {
        kind = Pixel::Black;
      } else if (alpha == 0xFF && rgb == 0xFFFFFFu) {
        kind = Pixel::White;
      } else if (alpha == 0xFF && rgb == invert_colour) {
        kind = Pixel::Inverted;
      } else {
        out.error = "pixel (" + std::to_string(c) + ", " + std::to_string(r) + ") is " +
                    rgb_hex(rgb) + (alpha == 0xFF ? "" : " at alpha " + std::to_string(alpha)) +
                    ": only black 000000, white FFFFFF, fully transparent and the invert colour " +
                    rgb_hex(invert_colour) + " make a pointer";
        return out;
      }
      shape.set(r, c, kind);
    }
  }
  out.shape = shape;
  return out;
}

}  // namespace kervo::msh
