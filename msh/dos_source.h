#pragma once

#include <optional>
#include <string>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// The languages DOS programs were written in, each taking the 32 words as its own source.
enum class DosLanguage { Nasm, Masm, Pascal, Basic };

// "nasm", "masm", "pascal" or "basic"; nothing for any other name.
std::optional<DosLanguage> dos_language(const std::string& name);

// The 32 words in the driver's order as a table named pontr, after a comment line naming
// `source` (by its base name) and the layout: nasm and masm "dw" lines of four words, a
// Turbo Pascal typed constant of four a line, QuickBASIC DATA lines of eight; an empty line
// between the masks; CR LF line ends, as DOS tools take them.
std::string dos_source(const Shape& shape, DosLanguage language, const std::string& source);

}  // namespace kervo::msh
