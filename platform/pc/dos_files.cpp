#include "platform/pc/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dos.h"

namespace kervo {

namespace {

// DOS gives the lowest handle not in use, from `first` (past the standard devices) up, so that
// handles stay small however many files a long session opens: callers keep them in 16 bits.
template <typename Handles>
int lowest_free(const Handles& handles, int first) {
  int h = first;
  for (auto it = handles.lower_bound(first); it != handles.end() && it->first == h; ++it) ++h;
  return h;
}

int dos_code(int error) {
  return error == ENOENT || error == ENOTDIR ? DOSERR_NOTFOUND : DOSERR_ACCESS;
}

// The lock that holds a file, on the whole of it. OFD locks belong to the open file description:
// they conflict with any other description of the file, in this process or another, and only
// the close of this one releases them.
struct flock whole(short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  return fl;
}

// Whether some other open description holds the file open on fd; when none does, this one now
// holds it until fd is closed. A file system without locks lets nobody hold a file.
bool held_elsewhere(int fd) {
  struct flock fl = whole(F_WRLCK);
  return ::fcntl(fd, F_OFD_SETLK, &fl) != 0 && (errno == EAGAIN || errno == EACCES);
}

// A new file of mode 0600 under name, which must be free, held by its descriptor. Where the file
// system has unnamed files, it is locked before it gets the name, so that another editor never
// finds it there unheld and takes it for a leftover of its own; elsewhere it is locked just
// after. A file system without locks still gives a file; other editors then cannot see it is
// held. -1 with errno when there is no file.
int create_held(const char* name) {
  struct flock fl = whole(F_WRLCK);
#ifdef O_TMPFILE
  const std::string path = name;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int unnamed = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::fcntl(unnamed, F_OFD_SETLK, &fl);
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return unnamed;
    const int error = errno;
    ::close(unnamed);
    errno = error;
    if (error == EEXIST) return -1;
  }
  // No unnamed files here, or no way to name one: the file is made under its name.
#endif
  const int fd = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::fcntl(fd, F_OFD_SETLK, &fl);
  return fd;
}

}  // namespace

DosFiles::~DosFiles() {
  close_all();
}

int DosFiles::fail(int code) {
  error_ = code;
  return -1;
}

int DosFiles::add(int fd) {
  struct stat st;
  ::fstat(fd, &st);
  const int h = lowest_free(handles_, first_handle_);
  handles_[h] = {fd, {st.st_dev, st.st_ino}};
  return h;
}

bool DosFiles::names(const char* name, const Identity& id) const {
  struct stat st;
  return ::lstat(name, &st) == 0 && S_ISREG(st.st_mode) && Identity{st.st_dev, st.st_ino} == id;
}

bool DosFiles::ours(const Identity& id) const {
  return std::any_of(handles_.begin(), handles_.end(),
                     [&](const auto& h) { return h.second.id == id; });
}

int DosFiles::remove(const char* name) {
  if (faults.fail_delete) return fail(DOSERR_ACCESS);
  struct stat st;
  if (::lstat(name, &st) != 0) return fail(dos_code(errno));
  const Identity id{st.st_dev, st.st_ino};
  const auto made = created_.find(name);
  if (made != created_.end() && made->second != id && ours(made->second)) {
    return fail(DOSERR_ACCESS);  // someone put another file in the place of one still open here
  }
  // Another user's file is theirs to remove, held or left behind, of whatever kind (a link, a
  // FIFO, a device): it stays, as a held one does, even where root could unlink it.
  if (st.st_uid != ::geteuid()) return fail(DOSERR_SHARING);
  if (S_ISREG(st.st_mode) && !ours(id)) {
    // Held or not, only the file's lock tells; one that cannot be opened for it stays. The lock
    // is taken, not looked at, and held until the name is gone: an editor that wants the name
    // meanwhile finds the file held, so none can remove it and put a file of its own there
    // between the check and the unlink, to lose it to this one.
    const int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(dos_code(errno));
    const bool held = held_elsewhere(fd);
    struct stat now;
    const bool same = !held && ::fstat(fd, &now) == 0 && Identity{now.st_dev, now.st_ino} == id &&
                      names(name, id);
    const int r = same ? ::unlink(name) : 0;
    const int error = errno;
    ::close(fd);
    if (held) return fail(DOSERR_SHARING);
    if (!same) return fail(DOSERR_ACCESS);
    if (r != 0) return fail(dos_code(error));
  } else if (::unlink(name) != 0) {
    return fail(dos_code(errno));
  }
  created_.erase(name);
  return 0;
}

int DosFiles::create(const char* name) {
  if (faults.fail_create) return fail(DOSERR_ACCESS);
  const int fd = create_held(name);
  if (fd < 0) return fail(dos_code(errno));
  const int h = add(fd);
  created_[name] = handles_[h].id;
  return h;
}

int DosFiles::open(const char* name) {
  if (faults.fail_open) return fail(DOSERR_ACCESS);
  // Non-blocking so that a FIFO planted under the name cannot stall the program; anything but a
  // regular file is refused.
  int fd = ::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(dos_code(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(DOSERR_ACCESS);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return add(fd);
}

long DosFiles::read(int handle, void* buf, size_t n) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return fail(DOSERR_HANDLE);
  if (faults.fail_read) return fail(DOSERR_ACCESS);
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(it->second.fd, static_cast<char*>(buf) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return got > 0 ? static_cast<long>(got) : fail(dos_code(errno));
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

size_t DosFiles::allow_write(size_t n) {
  if (faults.write_budget < 0) return n;
  size_t allowed = std::min(n, static_cast<size_t>(faults.write_budget));
  faults.write_budget -= static_cast<long>(allowed);
  return allowed;
}

long DosFiles::write(int handle, const void* buf, size_t n) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return fail(DOSERR_HANDLE);
  size_t want = allow_write(n);
  size_t put = 0;
  while (put < want) {
    ssize_t r = ::write(it->second.fd, static_cast<const char*>(buf) + put, want - put);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    put += static_cast<size_t>(r);
  }
  return static_cast<long>(faults.short_writes_hidden ? n : put);
}

long DosFiles::seek(int handle, long offset, int whence) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return fail(DOSERR_HANDLE);
  if (faults.fail_seek) return fail(DOSERR_ACCESS);
  const off_t at = ::lseek(it->second.fd, offset, whence);
  return at < 0 ? fail(dos_code(errno)) : static_cast<long>(at);
}

int DosFiles::close(int handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return fail(DOSERR_HANDLE);
  int r = ::close(it->second.fd);
  handles_.erase(it);
  return faults.fail_close || r != 0 ? fail(DOSERR_ACCESS) : 0;
}

int DosFiles::remove_open(int handle, const char* name) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return fail(DOSERR_HANDLE);
  if (faults.fail_delete) return fail(DOSERR_ACCESS);
  if (!names(name, it->second.id)) return fail(DOSERR_NOTFOUND);
  if (::unlink(name) != 0) return fail(dos_code(errno));
  created_.erase(name);
  return 0;
}

void DosFiles::remove_created() {
  for (const auto& [name, id] : created_) {
    if (names(name.c_str(), id)) ::unlink(name.c_str());
  }
  created_.clear();
}

void DosFiles::close_all() {
  for (auto& [h, file] : handles_) ::close(file.fd);
  handles_.clear();
}

}  // namespace kervo
