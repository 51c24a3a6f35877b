#pragma once

#include <string>

namespace kervo::msh {

// The longest table name: what MASM and the C standard count of a name.
constexpr size_t kLongestTableName = 31;

// Why `name` cannot name a table (empty when it can). A name that serves every DOS language:
// a letter, then letters, digits or '_', at most 31 characters, and no word that C, NASM,
// MASM, Pascal or QuickBASIC reserves. For QuickBASIC also no '_', where it continues a line,
// and no "FN" first, which makes a DEF FN function's name.
std::string table_name_fault(const std::string& name, bool basic);

// A file's base name, without its extension, made a table name: every character but ASCII
// letters, digits and '_' made '_', or for QuickBASIC left out with the '_'s. The result may
// still be at fault (table_name_fault): one that begins with a digit, say.
std::string table_name_of_file(const std::string& path, bool basic);

}  // namespace kervo::msh
