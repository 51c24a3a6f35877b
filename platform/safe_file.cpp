#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kervo {

namespace {

bool fail(std::string* reason, int error) {
  *reason = std::strerror(error);
  return false;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What a new file would get, or what the file being replaced has.
mode_t mode_for(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool replace_file(const std::string& path, const FillFile& fill, std::string* reason) {
  if (path.empty()) return fail(reason, ENOENT);
  if (path.back() == '/') return fail(reason, EISDIR);
  std::string temp = directory_of(path) + "/.kervo-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(reason, errno);
  const bool made = ::fchmod(fd, mode_for(path)) == 0;
  const int error = errno;
  ::close(fd);
  if (!made) {
    ::unlink(temp.c_str());
    return fail(reason, error);
  }
  if (!fill(temp, reason)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temp.c_str());
    return fail(reason, rename_error);
  }
  return true;
}

bool write_to(const std::string& path, std::string_view bytes, std::string* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(reason, errno);
  size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t r = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      const int error = r < 0 ? errno : ENOSPC;
      ::close(fd);
      return fail(reason, error);
    }
    put += static_cast<size_t>(r);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(reason, error);
  }
  return ::close(fd) == 0 || fail(reason, errno);
}

}  // namespace kervo
