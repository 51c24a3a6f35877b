#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kervo {

// Replaces the file at path through a temporary file beside it, which fill writes and which is
// renamed over path only when fill succeeded, so a failure never leaves a truncated file or
// destroys an older one. The file keeps an existing file's permissions; a new one gets 0666 less
// the umask. False with the reason on failure, the temporary file removed.
using FillFile = std::function<bool(const std::string& temp_path, std::string* reason)>;
bool replace_file(const std::string& path, const FillFile& fill, std::string* reason);

// Writes bytes to the existing file at path, on disk (fsync) and closed without error.
bool write_to(const std::string& path, std::string_view bytes, std::string* reason);

}  // namespace kervo
