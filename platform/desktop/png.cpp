/*
 * Converts between pictures in memory and PNG data through libpng's simplified interface, with
 * files or byte strings at the other end. Both readers first have libpng parse the header, then
 * share one step that sizes the picture and decodes the pixels. On failure the functions return
 * false and copy libpng's message to error, unless it is null.
 */
#include "platform/desktop/png.h"

#include <png.h>

namespace kervo {

namespace {

png_image new_png_image(const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  return png;
}

// The pixels of a picture whose header has been read.
bool finish_read(png_image& png, Image* image, std::string* error) {
  // Reading the header sets format to the file's own; putting BGRA here makes libpng convert
  // palette, grey or 16-bit pictures to the one layout that Image holds.
  png.format = PNG_FORMAT_BGRA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->argb.assign(static_cast<size_t>(png.width) * png.height, 0);
  // A row stride of 0 means rows packed without gaps, as argb holds them.
  if (png_image_finish_read(&png, nullptr, image->argb.data(), 0, nullptr) == 0) {
    if (error != nullptr) *error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

bool write_png(const std::string& path, const Image& image, std::string* error) {
  png_image png = new_png_image(image);
  if (png_image_write_to_file(&png, path.c_str(), 0, image.argb.data(), 0, nullptr) == 0) {
    if (error != nullptr) *error = png.message;
    return false;
  }
  return true;
}

bool read_png(const std::string& path, Image* image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    if (error != nullptr) *error = png.message;
    return false;
  }
  return finish_read(png, image, error);
}

bool png_bytes(const Image& image, std::string* bytes, std::string* error) {
  png_image png = new_png_image(image);
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size needed; the second call writes the bytes.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.argb.data(), 0, nullptr) != 0) {
    bytes->resize(size);
    if (png_image_write_to_memory(&png, bytes->data(), &size, 0, image.argb.data(), 0, nullptr) !=
        0) {
      // The second call sets size to the bytes it wrote, so the string is cut to that.
      bytes->resize(size);
      return true;
    }
  }
  if (error != nullptr) *error = png.message;
  return false;
}

bool read_png_bytes(std::string_view bytes, Image* image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    if (error != nullptr) *error = png.message;
    return false;
  }
  return finish_read(png, image, error);
}

}  // namespace kervo
