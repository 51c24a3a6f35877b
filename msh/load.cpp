#include "msh/load.h"

#include "msh/files.h"
#include "msh/reader.h"

namespace kervo::msh {

std::optional<Shape> load_shape(const std::string& path, Console& io) {
  std::string bytes, reason;
  if (!read_bytes(path, &bytes, &reason)) {
    complain(io, kBadFile, path + ": cannot read: " + reason);
    return std::nullopt;
  }
  ReadResult r = read_msh(bytes);
  if (!r.shape) {
    complain(io, kBadFile,
             path + ":" + std::to_string(r.error.at.line) + ":" +
                 std::to_string(r.error.at.column) + ": " + r.error.message);
  }
  return r.shape;
}

}  // namespace kervo::msh
