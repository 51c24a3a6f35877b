#include "msh/xcursor.h"

#include "msh/rgba.h"

namespace kervo::msh {

namespace {

constexpr uint32_t kImageType = 0xFFFD0002u;
constexpr uint32_t kFileHeaderBytes = 16;
constexpr uint32_t kTocEntryBytes = 12;
constexpr uint32_t kImageHeaderBytes = 36;
constexpr uint32_t kNominalSize = 16;

// Every field is a little-endian 32-bit word.
void put(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string xcursor_file(const Shape& shape, HotSpot hot, uint32_t invert_colour) {
  std::string out = "Xcur";
  put(out, kFileHeaderBytes);
  put(out, 0x10000);  // file version 1.0
  put(out, 1);        // table of contents entries
  put(out, kImageType);
  put(out, kNominalSize);
  put(out, kFileHeaderBytes + kTocEntryBytes);  // where the image chunk starts
  put(out, kImageHeaderBytes);
  put(out, kImageType);
  put(out, kNominalSize);
  put(out, 1);  // image chunk version
  put(out, 16);
  put(out, 16);
  put(out, static_cast<uint32_t>(hot.x));
  put(out, static_cast<uint32_t>(hot.y));
  put(out, 0);  // delay: a single frame
  // Fully opaque and fully transparent pixels are their own premultiplied form.
  for (uint32_t p : shape_to_rgba(shape, invert_colour).argb) put(out, p);
  return out;
}

}  // namespace kervo::msh
