#include "platform/desktop/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/desktop/removed_on_signal.h"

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

std::string base_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder path names with its links followed, or "" when there is none.
std::string real_directory(const std::string& path) {
  char* dir = ::realpath(directory_of(path).c_str(), nullptr);
  const std::string real = dir == nullptr ? "" : dir;
  std::free(dir);
  return real;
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

// The name that writing to path makes or replaces, its links and its folder's followed, for
// comparing; path itself when that cannot be worked out.
std::string destination(const std::string& path) {
  std::string target, reason;
  if (!resolve(path, &target, &reason)) return path;
  const std::string dir = real_directory(target);
  return dir.empty() ? target : dir + "/" + base_of(target);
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

bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether dir, a folder with its links followed, is this program's table of descriptors:
// /proc/PID/fd, or a thread's /proc/PID/task/TID/fd, where /proc/thread-self/fd leads (the
// threads share one table).
bool own_descriptors(const std::string& dir) {
  const std::string own = "/proc/" + std::to_string(::getpid());
  if (dir == own + "/fd") return true;
  const std::string tasks = own + "/task/";
  return dir.size() > tasks.size() + 3 && dir.starts_with(tasks) && dir.ends_with("/fd") &&
         all_digits(dir.substr(tasks.size(), dir.size() - tasks.size() - 3));
}

// The descriptor of this program's own that path names through /proc/PID/fd (as /dev/stdout,
// /dev/fd/N, /proc/self/fd/N and /proc/thread-self/fd/N do, directly or through links), when it
// is open for writing; otherwise -1. Such a name is a link to what the descriptor has open, and
// opening it would make a new, separate opening: an append would write from the start, a deleted
// file would be made anew, a pipe could not be reached.
int descriptor_named(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    const std::string base = base_of(p);
    if (base.size() < 10 && all_digits(base) && own_descriptors(real_directory(p))) {
      const int fd = std::atoi(base.c_str());
      const int flags = ::fcntl(fd, F_GETFL);
      return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY ? fd : -1;
    }
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
    if (n <= 0 || n == sizeof link) return -1;
    const std::string to(link, static_cast<size_t>(n));
    p = to[0] == '/' ? to : directory_of(p) + "/" + to;
  }
  return -1;
}

bool write_all(int fd, std::string_view bytes, std::string* reason) {
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t r = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail(reason, r < 0 ? errno : ENOSPC);
    put += static_cast<size_t>(r);
  }
  return true;
}

bool synced(int fd, std::string* reason) {
  return ::fsync(fd) == 0 || fail(reason, errno);
}

bool pwrite_all(int fd, std::string_view bytes, off_t at, std::string* reason) {
  for (size_t put = 0; put < bytes.size();) {
    const ssize_t r =
        ::pwrite(fd, bytes.data() + put, bytes.size() - put, at + static_cast<off_t>(put));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return fail(reason, r < 0 ? errno : ENOSPC);
    put += static_cast<size_t>(r);
  }
  return true;
}

// The whole of a file that this program has just written, every read checked.
bool read_back(const std::string& path, std::string* bytes, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(reason, errno);
  int error = 0;
  if (!read_to_end(fd, SIZE_MAX, bytes, &error)) {
    ::close(fd);
    return fail(reason, error);
  }
  return ::close(fd) == 0 || fail(reason, errno);
}

// What fill writes, filled into a private temporary file, so that a failing fill changes nothing.
bool filled_bytes(const FillFile& fill, std::string* bytes, std::string* reason) {
  std::error_code ec;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string temp = (ec ? std::string("/tmp") : tmp.string()) + "/kervo-XXXXXX";
  int note = -1;
  const int fd = make_temporary(&temp, &note);
  if (fd < 0) return fail(reason, errno);
  ::close(fd);
  const bool filled = fill(temp, reason) && read_back(temp, bytes, reason);
  ::unlink(temp.c_str());
  forget_temporary(note);
  return filled;
}

bool cut_to(int fd, off_t size, std::string* reason) {
  return ::ftruncate(fd, size) == 0 || fail(reason, errno);
}

// Makes sure the disk holds the new bytes of the open file before any old byte is overwritten:
// the room is reserved, or, where the file system cannot reserve it, the bytes past the old end
// are written first (and cut off again when they do not fit). *over is how many new bytes are
// left to go over the old ones from the start.
bool take_room(int fd, std::string_view all, size_t* over, std::string* reason) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(reason, errno);
  const off_t old_size = st.st_size;
  *over = all.size();
  if (all.empty() || reserve_room(fd, static_cast<off_t>(all.size())) == 0) return true;
  if (errno != EOPNOTSUPP) return fail(reason, errno);
  if (static_cast<off_t>(all.size()) <= old_size) return true;
  *over = static_cast<size_t>(old_size);
  if (pwrite_all(fd, all.substr(*over), old_size, reason) && synced(fd, reason)) return true;
  // The old bytes are whole; what was added past them goes again.
  return ::ftruncate(fd, old_size) != 0 && fail(reason, errno);
}

// Checks, for a set being made ready, that the disk has room for a file's new bytes, so that a
// full disk stops the set before any file of it is replaced. A reservation stays; bytes written
// past the old end are cut off again, and the file looks as it did.
bool room_for(int fd, std::string_view all, std::string* reason) {
  size_t over = 0;
  return take_room(fd, all, &over, reason) &&
         (over == all.size() || cut_to(fd, static_cast<off_t>(over), reason));
}

// Writes bytes over the open file itself, for a file that cannot be replaced. Nothing old is
// overwritten before the disk is known to hold the new bytes (take_room). Every new byte is on
// disk before what is left of the old length is cut.
bool rewrite(int fd, std::string_view all, std::string* reason) {
  size_t over = 0;
  return take_room(fd, all, &over, reason) && pwrite_all(fd, all.substr(0, over), 0, reason) &&
         synced(fd, reason) && cut_to(fd, static_cast<off_t>(all.size()), reason) &&
         synced(fd, reason);
}

// A file's new bytes made ready to be put in place.
struct Ready {
  enum class How { Rename, InPlace, Stream } how = How::Rename;
  std::string temp, target;  // Rename: the filled temporary file and the name it goes to
  int note = -1;             // Rename: the temporary file's note for removal on a signal
  int fd = -1;               // InPlace and Stream: the open file the bytes go into
  bool own_fd = false;       // fd was opened here, and is closed here
  std::string bytes;         // InPlace and Stream
};

void remove_temporary(Ready& r) {
  if (!r.temp.empty()) ::unlink(r.temp.c_str());
  forget_temporary(r.note);
  r.temp.clear();
  r.note = -1;
}

void discard(Ready& r) {
  remove_temporary(r);
  if (r.own_fd) ::close(r.fd);
  r.own_fd = false;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes the new bytes for the regular file named target ready: a temporary file beside it, or
// the bytes to write over fd, the open file, where replacing it would change what a user sees.
// fd -1 is a file not there yet.
bool prepare_regular(const std::string& target, const FillFile& fill, Ready* r,
                     std::string* reason) {
  const bool exists = r->fd >= 0;
  struct stat st;
  if (exists && ::fstat(r->fd, &st) != 0) return fail(reason, errno);
  const auto in_place = [&] {
    r->how = Ready::How::InPlace;
    return filled_bytes(fill, &r->bytes, reason) && room_for(r->fd, r->bytes, reason);
  };
  // Other names share the file: replacing it would part them from the new bytes.
  if (exists && st.st_nlink > 1) return in_place();

  r->temp = directory_of(target) + "/.kervo-XXXXXX";
  const int temp_fd = make_temporary(&r->temp, &r->note);
  if (temp_fd < 0) {
    const int error = errno;
    r->temp.clear();
    // A folder that takes no new files may still hold a file that can be written.
    if (exists && (error == EACCES || error == EPERM)) return in_place();
    return fail(reason, error);
  }
  // The new file keeps the old one's owner and group, or, where that is not allowed, the old
  // file is written in place, which keeps them.
  struct stat made;
  const bool owned =
      !exists ||
      (::fstat(temp_fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid) ||
      ::fchown(temp_fd, st.st_uid, st.st_gid) == 0;
  const bool moded = ::fchmod(temp_fd, exists ? st.st_mode & 07777 : new_mode()) == 0;
  const int error = errno;
  ::close(temp_fd);
  if (!owned || !moded) {
    remove_temporary(*r);
    return owned ? fail(reason, error) : in_place();
  }
  r->how = Ready::How::Rename;
  if (r->own_fd) ::close(r->fd);
  r->own_fd = false;
  r->target = target;
  return fill(r->temp, reason);
}

bool prepare(const std::string& path, const FillFile& fill, Ready* r, std::string* reason) {
  if (path.empty()) return fail(reason, ENOENT);
  if (path.back() == '/') return fail(reason, EISDIR);
  r->fd = descriptor_named(path);
  if (r->fd >= 0) {
    // The kernel still decides whether the links on the way may be followed.
    const int probe = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (probe < 0) return fail(reason, errno);
    ::close(probe);
    r->how = Ready::How::Stream;
    return filled_bytes(fill, &r->bytes, reason);
  }
  std::string target;
  if (!resolve(path, &target, reason)) return false;
  // The kernel decides, as for a shell's `> path`, whether the links may be followed (it refuses
  // another user's link in a sticky world-writable folder) and whether the file may be written;
  // the rest works on the file it opened, which must be the one the links lead to.
  r->fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (r->fd < 0 && errno != ENOENT) return fail(reason, errno);
  r->own_fd = r->fd >= 0;
  struct stat opened, named;
  if (r->fd >= 0 && ::fstat(r->fd, &opened) != 0) return fail(reason, errno);
  // A pipe or a device takes the bytes as they come; a rename would take it away.
  if (r->fd >= 0 && !S_ISREG(opened.st_mode)) {
    r->how = Ready::How::Stream;
    return filled_bytes(fill, &r->bytes, reason);
  }
  const bool named_exists = ::lstat(target.c_str(), &named) == 0;
  if (r->fd >= 0 ? !named_exists || !same_file(opened, named) : named_exists) {
    *reason = "the file changed while it was being opened";
    return false;
  }
  return prepare_regular(target, fill, r, reason);
}

bool put_in_place(Ready& r, std::string* reason) {
  bool ok = false;
  switch (r.how) {
    case Ready::How::Rename:
      ok = ::rename(r.temp.c_str(), r.target.c_str()) == 0 || fail(reason, errno);
      if (ok) {
        r.temp.clear();
        forget_temporary(r.note);
        r.note = -1;
      }
      break;
    case Ready::How::InPlace:
      ok = rewrite(r.fd, r.bytes, reason);
      break;
    case Ready::How::Stream: {
      struct stat st;
      const bool regular = ::fstat(r.fd, &st) == 0 && S_ISREG(st.st_mode);
      ok = write_all(r.fd, r.bytes, reason) && (!regular || synced(r.fd, reason));
      break;
    }
  }
  if (r.own_fd) {
    r.own_fd = false;
    if (::close(r.fd) != 0 && ok) ok = fail(reason, errno);
  }
  return ok;
}

}  // namespace

bool replace_files(const std::vector<FileToReplace>& files, size_t* failed, std::string* reason) {
  const RemovalOnSignal removal;
  std::vector<Ready> ready(files.size());
  bool ok = true;
  for (size_t i = 0; ok && i < files.size(); ++i) {
    ok = prepare(files[i].path, files[i].fill, &ready[i], reason);
    if (!ok) *failed = i;
  }
  for (size_t i = 0; ok && i < files.size(); ++i) {
    ok = put_in_place(ready[i], reason);
    if (!ok) *failed = i;
  }
  for (Ready& r : ready) discard(r);
  return ok;
}

bool names_open_file(const std::string& path) {
  return descriptor_named(path) >= 0;
}

bool reaches_terminal(const std::string& path) {
  const int own = descriptor_named(path);
  if (own >= 0) return ::isatty(own) == 1;
  // Only a character device can be a terminal; opening anything else could wait (a FIFO).
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

bool names_same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) return same_file(sa, sb);
  return destination(a) == destination(b);
}

bool replace_file(const std::string& path, const FillFile& fill, std::string* reason) {
  size_t failed = 0;
  return replace_files({{path, fill}}, &failed, reason);
}

bool read_to_end(int fd, size_t most, std::string* bytes, int* error) {
  bytes->clear();
  char buf[8192];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      *error = errno;
      return false;
    }
    if (r == 0) return true;
    bytes->append(buf, static_cast<size_t>(r));
    if (bytes->size() > most) {
      *error = EFBIG;
      return false;
    }
  }
}

bool write_to(const std::string& path, std::string_view bytes, std::string* reason) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return fail(reason, errno);
  if (!write_all(fd, bytes, reason) || !synced(fd, reason)) {
    ::close(fd);
    return false;
  }
  return ::close(fd) == 0 || fail(reason, errno);
}

}  // namespace kervo
