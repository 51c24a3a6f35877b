#include "platform/desktop/png.h"

#include <emscripten.h>

#include <cstdlib>

#include "host/web/canvas.h"

namespace kervo {

namespace {

// The browser's own PNG encoder: the pixels on a canvas of their size, encoded. The bytes come
// in memory the module allocated (*out, freed by the caller); their count, or -1 when the page
// cannot encode them.
EM_JS(int, web_encode_png, (const uint8_t* rgba, int w, int h, uint8_t** out), {
  const bytes = Module.kervo.encodePng(HEAPU8.slice(rgba, rgba + w * h * 4), w, h);
  if (!bytes) return -1;
  const p = _malloc(Math.max(1, bytes.length));
  HEAPU8.set(bytes, p);
  HEAPU32[out >> 2] = p;
  return bytes.length;
});

}  // namespace

bool png_bytes(const Image& image, std::string* bytes, std::string* error) {
  std::vector<uint32_t> rgba(image.argb);
  for (uint32_t& p : rgba) p = canvas_pixel(p);
  uint8_t* out = nullptr;
  const int n = web_encode_png(reinterpret_cast<const uint8_t*>(rgba.data()), image.width,
                               image.height, &out);
  if (n < 0) {
    if (error != nullptr) *error = "the browser could not encode the picture";
    return false;
  }
  bytes->assign(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
  std::free(out);
  return true;
}

}  // namespace kervo
