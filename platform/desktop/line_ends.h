#pragma once

#include <string>

// The bytes of text as DOS's text output writes them, for writing without a machine: every line
// feed made CR LF.
std::string dos_line_ends(const std::string& text);
