#pragma once

#include <cstddef>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// SHOW.COM as msh/show.asm assembles at build time, with an empty pointer; its last bytes are
// the hot spot's two words and the 32 words of the shape.
extern const unsigned char kShowComTemplate[];
extern const size_t kShowComTemplateSize;

// The DOS program that shows `shape` with hot spot `hot` over the 16 colours until a key.
std::string show_com(const Shape& shape, HotSpot hot);

}  // namespace kervo::msh
