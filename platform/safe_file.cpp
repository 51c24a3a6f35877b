#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// What a new file gets.
mode_t new_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file that writing to path reaches: path itself, or what its symbolic links lead to, a
// relative link read from the link's own folder.
bool resolve(const std::string& path, std::string* target, std::string* reason) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = p;
      return true;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
    if (n < 0) return fail(reason, errno);
    if (n == sizeof link) return fail(reason, ENAMETOOLONG);
    const std::string to(link, static_cast<size_t>(n));
    p = to[0] == '/' ? to : directory_of(p) + "/" + to;
  }
  return fail(reason, ELOOP);
}

// Takes the room for size bytes without changing the file's length. The browser's file system
// has no fallocate and needs none: it is memory.
int reserve_room(int fd, off_t size) {
#ifdef __EMSCRIPTEN__
  (void)fd;
  (void)size;
  errno = EOPNOTSUPP;
  return -1;
#else
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
#endif
}

// Writes bytes over the file itself, for a file that cannot be replaced. The room for the new
// bytes is taken first, so that a full disk stops the write before anything is changed; then
// every new byte is on disk before what is left of the old length is cut off.
bool rewrite(const std::string& target, const std::string& bytes, std::string* reason) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(reason, errno);
  const auto failed = [&](int error) {
    ::close(fd);
    return fail(reason, error);
  };
  const off_t size = static_cast<off_t>(bytes.size());
  if (size > 0 && reserve_room(fd, size) != 0 && errno != EOPNOTSUPP) return failed(errno);
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t r = ::pwrite(fd, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return failed(r < 0 ? errno : ENOSPC);
    put += static_cast<size_t>(r);
  }
  if (::fsync(fd) != 0 || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) return failed(errno);
  return ::close(fd) == 0 || fail(reason, errno);
}

// Fills a private temporary file, so that a failing fill changes nothing, then writes its bytes
// over the target.
bool fill_in_place(const std::string& target, const FillFile& fill, std::string* reason) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string temp = (ec ? std::string("/tmp") : tmp.string()) + "/kervo-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(reason, errno);
  ::close(fd);
  std::string bytes;
  const bool filled = fill(temp, reason);
  if (filled) {
    std::ifstream in(temp, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ::unlink(temp.c_str());
  return filled && rewrite(target, bytes, reason);
}

}  // namespace

bool replace_file(const std::string& path, const FillFile& fill, std::string* reason) {
  if (path.empty()) return fail(reason, ENOENT);
  if (path.back() == '/') return fail(reason, EISDIR);
  std::string target;
  if (!resolve(path, &target, reason)) return false;
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  const bool regular = exists && S_ISREG(st.st_mode);
  // A device, a pipe or a socket would be renamed away, not written.
  if (exists && !regular && !S_ISDIR(st.st_mode)) {
    *reason = "not a regular file";
    return false;
  }
  // A file that opening for writing would refuse is not replaced either.
  if (regular && ::access(target.c_str(), W_OK) != 0) return fail(reason, errno);
  // Other names share the file: replacing it would part them from the new bytes.
  if (regular && st.st_nlink > 1) return fill_in_place(target, fill, reason);

  std::string temp = directory_of(target) + "/.kervo-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    const int error = errno;
    // A folder that takes no new files may still hold a file that can be written.
    if (regular && (error == EACCES || error == EPERM)) return fill_in_place(target, fill, reason);
    return fail(reason, error);
  }
  // The new file keeps the old one's owner and group, or, where that is not allowed, the old
  // file is written in place, which keeps them.
  struct stat made;
  const bool owned =
      !regular ||
      (::fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid) ||
      ::fchown(fd, st.st_uid, st.st_gid) == 0;
  const bool moded = ::fchmod(fd, regular ? st.st_mode & 07777 : new_mode()) == 0;
  const int error = errno;
  ::close(fd);
  if (!owned || !moded) {
    ::unlink(temp.c_str());
    return owned ? fail(reason, error) : fill_in_place(target, fill, reason);
  }
  if (!fill(temp, reason)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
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
