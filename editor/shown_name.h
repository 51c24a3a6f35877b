#pragma once

#include <string>
#include <string_view>

namespace kervo::editor {

// A file name as a message shows it: as it is, unless it holds control characters or bytes that
// are not UTF-8; then quoted as ls and the GNU tools quote such names for the shell, each such
// character escaped ('a'$'\033''[31mb', 'x'$'\n''y'), so that it cannot work on the terminal and
// a message is always one line.
std::string shown_name(std::string_view name);

}  // namespace kervo::editor
