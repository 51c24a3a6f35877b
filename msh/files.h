#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/host/png.h"

namespace kervo::msh {

// Pointer files are a few hundred bytes; a file past this is refused unread.
constexpr size_t kLargestInput = 1 << 20;

// The whole file; false with the reason on failure, a directory or a file over kLargestInput.
bool read_bytes(const std::string& path, std::string* bytes, std::string* reason);

// Both replace the file through a temporary one, so an older file survives any failure.
bool write_bytes(const std::string& path, const std::string& bytes, std::string* reason);
bool write_picture(const std::string& path, const Image& picture, std::string* reason);

}  // namespace kervo::msh
