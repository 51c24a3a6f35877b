#include "app/msh_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "editor/msh_reader.h"
#include "editor/shown_name.h"
#include "platform/desktop/safe_file.h"

namespace kervo::editor {

namespace {

bool fail(std::string* reason, int error) {
  *reason = std::strerror(error);
  return false;
}

}  // namespace

bool read_bytes(const std::string& path, std::string* bytes, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(reason, errno);
  struct stat st;
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    return fail(reason, error);
  }
  int read_error = 0;
  const bool whole = read_to_end(fd, kLargestInput, bytes, &read_error);
  ::close(fd);
  if (whole) return true;
  if (read_error == EFBIG) {
    *reason = "too large for a pointer file (over 1 MiB)";
    return false;
  }
  return fail(reason, read_error);
}

std::optional<Shape> open_shape(const std::string& path, std::string* message) {
  std::string bytes, reason;
  if (!read_bytes(path, &bytes, &reason)) {
    *message = shown_name(path) + ": cannot read: " + reason;
    return std::nullopt;
  }
  ReadResult r = read_msh(bytes);
  if (!r.shape) {
    *message = shown_name(path) + ":" + std::to_string(r.error.at.line) + ":" +
               std::to_string(r.error.at.column) + ": " + r.error.message;
  }
  return r.shape;
}

}  // namespace kervo::editor
