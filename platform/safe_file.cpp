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

// Writes bytes over the open file itself, for a file that cannot be replaced. The room for the
// new bytes is taken first, so that a full disk stops the write before anything is changed; then
// every new byte is on disk before what is left of the old length is cut off.
bool rewrite(int fd, const std::string& bytes, std::string* reason) {
  const off_t size = static_cast<off_t>(bytes.size());
  if (size > 0 && reserve_room(fd, size) != 0 && errno != EOPNOTSUPP) return fail(reason, errno);
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t r = ::pwrite(fd, bytes.data() + put, bytes.size() - put, static_cast<off_t>(put));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail(reason, r < 0 ? errno : ENOSPC);
    put += static_cast<size_t>(r);
  }
  if (::fsync(fd) != 0 || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
    return fail(reason, errno);
  return true;
}

// Fills a private temporary file, so that a failing fill changes nothing, then writes its bytes
// over the open file.
bool fill_in_place(int fd, const FillFile& fill, std::string* reason) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string temp = (ec ? std::string("/tmp") : tmp.string()) + "/kervo-XXXXXX";
  const int temp_fd = ::mkstemp(temp.data());
  if (temp_fd < 0) return fail(reason, errno);
  ::close(temp_fd);
  std::string bytes;
  const bool filled = fill(temp, reason);
  if (filled) {
    std::ifstream in(temp, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ::unlink(temp.c_str());
  return filled && rewrite(fd, bytes, reason);
}

// Replaces the file named target, which fd has open (or, with fd -1, makes it new), by a filled
// temporary file beside it; where that cannot be done without a change a user would see, writes
// the open file in place.
bool replace_named(const std::string& target, int fd, const FillFile& fill, std::string* reason) {
  struct stat st;
  const bool regular = fd >= 0;
  if (regular && ::fstat(fd, &st) != 0) return fail(reason, errno);
  // Other names share the file: replacing it would part them from the new bytes.
  if (regular && st.st_nlink > 1) return fill_in_place(fd, fill, reason);

  std::string temp = directory_of(target) + "/.kervo-XXXXXX";
  const int temp_fd = ::mkstemp(temp.data());
  if (temp_fd < 0) {
    const int error = errno;
    // A folder that takes no new files may still hold a file that can be written.
    if (regular && (error == EACCES || error == EPERM)) return fill_in_place(fd, fill, reason);
    return fail(reason, error);
  }
  // The new file keeps the old one's owner and group, or, where that is not allowed, the old
  // file is written in place, which keeps them.
  struct stat made;
  const bool owned =
      !regular ||
      (::fstat(temp_fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid) ||
      ::fchown(temp_fd, st.st_uid, st.st_gid) == 0;
  const bool moded = ::fchmod(temp_fd, regular ? st.st_mode & 07777 : new_mode()) == 0;
  const int error = errno;
  ::close(temp_fd);
  if (!owned || !moded) {
    ::unlink(temp.c_str());
    return owned ? fail(reason, error) : fill_in_place(fd, fill, reason);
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

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool replace_file(const std::string& path, const FillFile& fill, std::string* reason) {
  if (path.empty()) return fail(reason, ENOENT);
  if (path.back() == '/') return fail(reason, EISDIR);
  std::string target;
  if (!resolve(path, &target, reason)) return false;
  struct stat st;
  // A device, a pipe or a socket would be renamed away, not written.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    *reason = "not a regular file";
    return false;
  }
  // The kernel decides, as for a shell's `> path`, whether the links may be followed (it refuses
  // another user's link in a sticky world-writable folder) and whether the file may be written;
  // the rest works on the file it opened, which must be the one the links lead to.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) return fail(reason, errno);
  struct stat opened, named;
  const bool named_exists = ::lstat(target.c_str(), &named) == 0;
  const bool same = fd < 0 ? !named_exists
                           : ::fstat(fd, &opened) == 0 && named_exists && same_file(opened, named);
  if (!same) {
    if (fd >= 0) ::close(fd);
    *reason = "the file changed while it was being opened";
    return false;
  }
  const bool replaced = replace_named(target, fd, fill, reason);
  if (fd >= 0 && ::close(fd) != 0 && replaced) return fail(reason, errno);
  return replaced;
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
