#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/image.h"

namespace kervo {

// PNG files of pictures, through libpng (on the desktop only).
bool write_png(const std::string& path, const Image& image, std::string* error = nullptr);
bool read_png(const std::string& path, Image* image, std::string* error = nullptr);

// The same in memory: kervo-msh's outputs and inputs. The page makes the outputs through the
// browser's own encoder and reads the inputs through stb_image.
bool png_bytes(const Image& image, std::string* bytes, std::string* error = nullptr);
bool read_png_bytes(std::string_view bytes, Image* image, std::string* error = nullptr);

}  // namespace kervo
