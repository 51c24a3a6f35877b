#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kervo {

// Replaces the file at path through a temporary file beside it, which fill writes and which is
// renamed over path only when fill succeeded, so a failure never leaves a truncated file or
// destroys an older one. A symbolic link is written through where the kernel follows it for this
// user (not another user's link in a sticky world-writable folder: EACCES, nothing written): the
// file it leads to is replaced, the temporary file beside that. A file that cannot be replaced so
// without a change a user would see (one with other hard links, one in a folder that takes no new
// files, one whose owner or group a new file could not be given) is written in place instead, its
// new bytes complete before its old length is cut. A file that may not be written is refused, as
// opening it for writing would be, and so is a device, a pipe or a socket ("not a regular file").
// The file keeps an existing file's permissions, owner and group; a new one gets 0666 less the
// umask. False with the reason on failure, no temporary file left.
using FillFile = std::function<bool(const std::string& temp_path, std::string* reason)>;
bool replace_file(const std::string& path, const FillFile& fill, std::string* reason);

// Writes bytes to the existing file at path, on disk (fsync) and closed without error.
bool write_to(const std::string& path, std::string_view bytes, std::string* reason);

}  // namespace kervo
