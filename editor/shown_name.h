#pragma once

#include <string>
#include <string_view>

namespace kervo::editor {

// A file name as a message shows it: as it is, unless it holds control characters or bytes that
// are not UTF-8; then quoted as ls and the GNU tools quote such names for the shell, each such
// character escaped ('a'$'\033''[31mb', 'x'$'\n''y'), so that it cannot work on the terminal and
// a message is always one line.
std::string shown_name(std::string_view name);

// Other outside text that a message gives between quotes (an option's value, a command or an
// option it does not know): in single quotes as it is, 'ega', or quoted as shown_name quotes a
// name that needs it. Every message shows outside text through one of the two.
std::string shown_quoted(std::string_view text);

}  // namespace kervo::editor
