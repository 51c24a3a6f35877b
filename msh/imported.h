#pragma once

#include <optional>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// A pointer read from another program's format: the shape and, where the file gives one, the
// hot spot; or what is wrong with the file.
struct Imported {
  std::optional<Shape> shape;
  std::optional<HotSpot> hot;
  std::string error;
};

inline Imported import_error(std::string message) {
  return Imported{std::nullopt, std::nullopt, std::move(message)};
}

}  // namespace kervo::msh
