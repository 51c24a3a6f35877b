#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/c_tokens.h"
#include "platform/pointer_shape.h"

namespace kervo::editor {

struct ReadResult {
  std::optional<Shape> shape;
  ReadError error;  // what is wrong, when there is no shape
};

// Reads a pointer file: C source holding one array of exactly 32 unsigned 16-bit words, as the
// editor writes it or with other spacing, number forms, comments and declarations. A pure
// function of the bytes: any input gives a shape or the first thing wrong, never more.
ReadResult read_msh(std::string_view bytes);

}  // namespace kervo::editor
