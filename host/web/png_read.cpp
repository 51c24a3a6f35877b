#include <cstdlib>

#include "platform/desktop/png.h"

// The page has no libpng: kervo-msh import's pictures are read by stb_image, which needs no zlib
// of its own, and gives the pixels as the file has them (no colour profile, no premultiplied
// alpha, as a browser's decoder would give them).
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace kervo {

bool read_png_bytes(std::string_view bytes, Image* image, std::string* error) {
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &w, &h, &channels, STBI_rgb_alpha);
  if (rgba == nullptr) {
    if (error != nullptr)
      *error = std::string("not a PNG the page can read: ") + stbi_failure_reason();
    return false;
  }
  image->width = w;
  image->height = h;
  image->argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < image->argb.size(); ++i) {
    const unsigned char* p = rgba + 4 * i;
    image->argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  stbi_image_free(rgba);
  return true;
}

}  // namespace kervo
