#pragma once

#include <optional>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::editor {

// The whole file, read as the editor reads a pointer file (open_pointer_file's read, with its
// limit); false with the reason on failure, a directory or a file over the limit.
bool read_bytes(const std::string& path, std::string* bytes, std::string* reason);

// A saved pointer read strictly; when it cannot be read or is broken, nothing, and *message
// says where and why: "FILE: cannot read: reason" or "FILE:LINE:COLUMN: what is wrong".
std::optional<Shape> open_shape(const std::string& path, std::string* message);

}  // namespace kervo::editor
