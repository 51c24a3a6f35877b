#pragma once

#include <optional>
#include <string>

#include "msh/console.h"
#include "platform/pointer_shape.h"

namespace kervo::msh {

// Reads a pointer file; when it cannot be read or is broken, one line says where and why.
std::optional<Shape> load_shape(const std::string& path, Console& io);

}  // namespace kervo::msh
