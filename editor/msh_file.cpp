#include "editor/msh_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "editor/msh_reader.h"
#include "editor/shown_name.h"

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
  bytes->clear();
  char buf[8192];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      const int error = errno;
      ::close(fd);
      return fail(reason, error);
    }
    if (r == 0) break;
    bytes->append(buf, static_cast<size_t>(r));
    if (bytes->size() > kLargestInput) {
      ::close(fd);
      *reason = "too large for a pointer file (over 1 MiB)";
      return false;
    }
  }
  ::close(fd);
  return true;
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
