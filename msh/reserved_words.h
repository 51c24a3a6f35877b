#pragma once

#include <string_view>

namespace kervo::msh {

// The first of C, NASM, MASM, Pascal and QuickBASIC that reserves `name`, as its messages name
// it; nothing (null) when none does. C's words count as they are spelt, the others' in any case.
const char* reserved_by(std::string_view name);

}  // namespace kervo::msh
