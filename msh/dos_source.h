#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pointer_shape.h"

namespace kervo::msh {

// The languages DOS programs were written in, each taking the 32 words as its own source.
enum class DosLanguage { C, Nasm, Masm, Pascal, Basic };

// "c", "nasm", "masm", "pascal" or "basic"; nothing for any other name.
std::optional<DosLanguage> dos_language(const std::string& name);

// One table of a DOS source: the shape's 32 words under `name`, with the hot spot's two
// constants when there is one, after a comment line naming `source` (by its base name).
struct DosTable {
  Shape shape;
  std::string name;
  std::optional<HotSpot> hot;
  std::string source;
};

// The names of a table's hot spot constants: NAME_HOTX and NAME_HOTY, and in QuickBASIC, which
// continues a line at '_', NAMEHOTX and NAMEHOTY.
std::string hot_x_name(const std::string& table, DosLanguage language);
std::string hot_y_name(const std::string& table, DosLanguage language);

// The tables in the order given, an empty line between them, each the 32 words in the driver's
// order after its comment line and its constants: a C header (unsigned short, 16 bits under
// every DOS compiler, four words a line, the whole inside an include guard), nasm and masm
// "dw" lines of four words, a Turbo Pascal typed constant of four a line, QuickBASIC DATA
// lines of eight under the table's label; an empty line between the masks; CR LF line ends,
// as DOS tools take them.
std::string dos_source(const std::vector<DosTable>& tables, DosLanguage language);

}  // namespace kervo::msh
