#include "platform/host/png.h"

#include <png.h>

namespace kervo {

bool write_png(const std::string& path, const Image& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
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
  png.format = PNG_FORMAT_BGRA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->argb.assign(static_cast<size_t>(png.width) * png.height, 0);
  if (png_image_finish_read(&png, nullptr, image->argb.data(), 0, nullptr) == 0) {
    if (error != nullptr) *error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace kervo
