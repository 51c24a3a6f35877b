#include "msh/load.h"

#include "app/msh_file.h"

namespace kervo::msh {

std::optional<Shape> load_shape(const std::string& path, Console& io) {
  std::string message;
  std::optional<Shape> shape = editor::open_shape(path, &message);
  if (!shape) complain(io, kBadFile, message);
  return shape;
}

}  // namespace kervo::msh
