#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/shape.h"

namespace kervo::msh {

// Lines count from 1 at each line feed; columns from 1, a byte each.
struct Position {
  int line = 1;
  int column = 1;
};

struct ReadError {
  Position at;
  std::string message;
};

struct ReadResult {
  std::optional<Shape> shape;
  ReadError error;  // what is wrong, when there is no shape
};

// Reads a pointer file: C source holding one array of exactly 32 unsigned 16-bit words, as the
// editor writes it or with other spacing, number forms, comments and declarations. A pure
// function of the bytes: any input gives a shape or the first thing wrong, never more.
ReadResult read_msh(std::string_view bytes);

}  // namespace kervo::msh
