#pragma once

#include <string_view>

namespace kervo::editor {

// Where a message goes, a piece at a time: the desktop gathers the pieces into a string,
// KERVO.COM, which has no strings that grow, writes each to standard error as it comes.
struct TextOut {
  void (*write)(void* to, std::string_view text);
  void* to;

  void operator()(std::string_view text) const { write(to, text); }
};

}  // namespace kervo::editor
