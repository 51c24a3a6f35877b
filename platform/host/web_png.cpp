#include <emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/host/png.h"
#include "platform/host/web_canvas.h"

namespace kervo {

namespace {

// The browser's own PNG encoder: the pixels on a canvas of their size, written out as the file.
// Returns false when the page cannot encode or write it.
EM_JS(bool, web_write_png, (const char* path, const uint8_t* rgba, int w, int h), {
  return Module.kervo.writePng(UTF8ToString(path), HEAPU8.slice(rgba, rgba + w * h * 4), w, h);
});

}  // namespace

bool write_png(const std::string& path, const Image& image, std::string* error) {
  std::vector<uint32_t> rgba(image.argb);
  for (uint32_t& p : rgba) p = canvas_pixel(p);
  if (web_write_png(path.c_str(), reinterpret_cast<const uint8_t*>(rgba.data()), image.width,
                    image.height)) {
    return true;
  }
  if (error != nullptr) *error = "the browser could not encode the picture";
  return false;
}

// The browser's encoder writes a file; the bytes come through one in the module's own memory.
bool png_bytes(const Image& image, std::string* bytes, std::string* error) {
  char temp[] = "/tmp/kervo-png-XXXXXX";
  const int fd = ::mkstemp(temp);
  if (fd < 0) {
    if (error != nullptr) *error = "no room for the picture";
    return false;
  }
  ::close(fd);
  bool made = write_png(temp, image, error);
  if (made) {
    std::ifstream in(temp, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    made = !in.bad();
    if (!made && error != nullptr) *error = "the picture could not be read back";
  }
  ::unlink(temp);
  return made;
}

}  // namespace kervo
