#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"

namespace {

std::string directory_of(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool fail(std::string* reason, const char* why, int tmp_fd, const std::string& tmp) {
  if (reason != nullptr) *reason = why;
  if (tmp_fd >= 0) ::close(tmp_fd);
  if (!tmp.empty()) ::unlink(tmp.c_str());
  return false;
}

}  // namespace

// Written to a temporary file beside the target and renamed over it only when every byte is on
// disk, so a failed save never leaves a truncated file or destroys an older one.
bool write_text_file(const char* name, const std::string& text, std::string* reason) {
  kervo::DosFiles& files = kervo::machine().files;
  std::string dos_text;
  dos_text.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') dos_text += '\r';
    dos_text += c;
  }

  const std::string target = name;
  if (target.empty()) return fail(reason, std::strerror(ENOENT), -1, "");
  if (target.back() == '/') return fail(reason, std::strerror(EISDIR), -1, "");
  if (files.faults.fail_create) return fail(reason, std::strerror(EACCES), -1, "");

  std::string tmp = directory_of(target) + "/.kervo-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail(reason, std::strerror(errno), -1, "");

  struct stat st;
  mode_t mode =
      ::stat(name, &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : new_file_mode();
  if (::fchmod(fd, mode) != 0) return fail(reason, std::strerror(errno), fd, tmp);

  const size_t allowed = files.allow_write(dos_text.size());
  size_t put = 0;
  while (put < allowed) {
    ssize_t r = ::write(fd, dos_text.data() + put, allowed - put);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail(reason, std::strerror(r < 0 ? errno : ENOSPC), fd, tmp);
    put += static_cast<size_t>(r);
  }
  if (put < dos_text.size()) return fail(reason, std::strerror(ENOSPC), fd, tmp);
  if (::fsync(fd) != 0) return fail(reason, std::strerror(errno), fd, tmp);
  int closed = ::close(fd);
  if (closed != 0 || files.faults.fail_close) {
    return fail(reason, std::strerror(closed != 0 ? errno : EIO), -1, tmp);
  }
  if (::rename(tmp.c_str(), name) != 0) return fail(reason, std::strerror(errno), -1, tmp);
  return true;
}
