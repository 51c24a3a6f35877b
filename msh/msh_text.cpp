#include "msh/msh_text.h"

#include <cstdio>

namespace kervo::msh {

std::string msh_text(const Shape& shape) {
  const auto words = shape.words();
  std::string t = "unsigned int pontr[]={";
  char word[8];
  for (size_t i = 0; i < words.size(); ++i) {
    if (i == 16) t += '\n';  // the empty line between the masks
    if (i % 4 == 0) t += '\n';
    std::snprintf(word, sizeof word, "0x%.4x", words[i]);
    t += word;
    // Every word but the very last is followed by ", ", at a line's end too.
    if (i != words.size() - 1) t += ", ";
  }
  t += "};\n";
  return t;
}

}  // namespace kervo::msh
