#pragma once

#include <string>

#include "editor/shape.h"

namespace kervo::msh {

// The text the editor saves for a shape, with "\n" line ends (the file has CR LF): the array
// line, four lines of four screen-mask words, an empty line, four lines of cursor-mask words.
std::string msh_text(const Shape& shape);

}  // namespace kervo::msh
