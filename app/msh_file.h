#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::editor {

// Pointer files are a few hundred bytes; a file past this is refused unread.
constexpr size_t kLargestInput = 1 << 20;

// The whole file; false with the reason on failure, a directory or a file over kLargestInput.
bool read_bytes(const std::string& path, std::string* bytes, std::string* reason);

// A saved pointer read strictly; when it cannot be read or is broken, nothing, and *message
// says where and why: "FILE: cannot read: reason" or "FILE:LINE:COLUMN: what is wrong".
std::optional<Shape> open_shape(const std::string& path, std::string* message);

}  // namespace kervo::editor
