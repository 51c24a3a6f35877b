#include "msh/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/safe_file.h"

namespace kervo::msh {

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

bool write_bytes(const std::string& path, const std::string& bytes, std::string* reason) {
  return replace_file(
      path,
      [&bytes](const std::string& temp, std::string* why) { return write_to(temp, bytes, why); },
      reason);
}

bool write_picture(const std::string& path, const Image& picture, std::string* reason) {
  return replace_file(
      path,
      [&picture](const std::string& temp, std::string* why) {
        return write_png(temp, picture, why);
      },
      reason);
}

}  // namespace kervo::msh
