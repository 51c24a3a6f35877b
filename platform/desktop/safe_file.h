#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kervo {

// Replaces the file at path through a temporary file beside it, which fill writes and which is
// renamed over path only when fill succeeded, so a failure never leaves a truncated file or
// destroys an older one. A symbolic link is written through where the kernel follows it for this
// user (not another user's link in a sticky world-writable folder: EACCES, nothing written): the
// file it leads to is replaced, the temporary file beside that. A file that cannot be replaced so
// without a change a user would see (one with other hard links, one in a folder that takes no new
// files, one whose owner or group a new file could not be given) is written in place instead, its
// new bytes complete before its old length is cut, and never begun where the disk has no room for
// them. A file that may not be written is refused, as opening it for writing would be.
// An open file of the program (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N,
// /proc/thread-self/fd/N, or a link to one) and what is not a regular file (a pipe, a device) take
// the bytes where they stand, as a shell's redirection expects: an append appends, a pipe passes
// them on; a socket is refused as opening it is. The file keeps an existing file's permissions,
// owner and group; a new one gets 0666 less the umask. False with the reason on failure, no
// temporary file left, nor when SIGTERM, SIGINT or SIGHUP ends the program meanwhile (see
// RemovalOnSignal).
using FillFile = std::function<bool(const std::string& temp_path, std::string* reason)>;
bool replace_file(const std::string& path, const FillFile& fill, std::string* reason);

// Replaces several files as one: every file's new bytes are made ready (a filled temporary file,
// or the bytes of a file written in place) before the first is put in place, so that a failure
// to make any ready leaves every older file as it was; that includes the room on the disk for a
// file written in place. On failure *failed is the index of the file that failed.
struct FileToReplace {
  std::string path;
  FillFile fill;
};
bool replace_files(const std::vector<FileToReplace>& files, size_t* failed, std::string* reason);

// Whether path names an open file of the program (/dev/stdout, /dev/fd/N, /proc/self/fd/N), which
// replace_file writes where it stands.
bool names_open_file(const std::string& path);

// Whether what replace_file writes to path reaches a terminal, by whatever name: decided on the
// file itself, the program's own descriptor that path names (/dev/stdout) or the device that
// opening it reaches (/dev/tty, a link to /dev/pts/N).
bool reaches_terminal(const std::string& path);

// Whether writing to a and to b reaches one file: the same file (device and inode) where both are
// there, by symbolic links, hard links or open files of the program; the same name, once the
// links are followed, where one is not there yet.
bool names_same_file(const std::string& a, const std::string& b);

// Reads the open file fd to its end into *bytes, every read checked. False with errno's value in
// *error on a failed read, or EFBIG as soon as more than most bytes have come.
bool read_to_end(int fd, size_t most, std::string* bytes, int* error);

// Writes bytes to the existing file at path, on disk (fsync) and closed without error.
bool write_to(const std::string& path, std::string_view bytes, std::string* reason);

}  // namespace kervo
