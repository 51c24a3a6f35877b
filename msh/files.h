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

// Writes a file through a temporary beside it that `write` fills and that is renamed over path
// only when complete, so an older file survives any failure.
using FillFile = std::function<bool(const std::string& temp_path, std::string* reason)>;
bool replace_file(const std::string& path, const FillFile& write, std::string* reason);
bool write_bytes(const std::string& path, const std::string& bytes, std::string* reason);
bool write_picture(const std::string& path, const Image& picture, std::string* reason);

}  // namespace kervo::msh
