#include "msh/table_name.h"

#include "msh/output_name.h"
#include "msh/reserved_words.h"

namespace kervo::msh {

namespace {

bool letter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool digit(char ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

std::string table_name_fault(const std::string& name, bool basic) {
  bool shaped = !name.empty() && letter(name[0]) && name.size() <= kLongestTableName;
  for (char ch : name) shaped = shaped && (letter(ch) || digit(ch) || ch == '_');
  if (!shaped) {
    return "a table's name is a letter, then letters, digits or '_', at most " +
           std::to_string(kLongestTableName) + " characters";
  }
  if (const char* language = reserved_by(name)) {
    return std::string(language) + " reserves it: a table's name is no word that C, NASM, " +
           "MASM, Pascal or QuickBASIC reserves";
  }
  if (basic && name.find('_') != std::string::npos) {
    return "QuickBASIC takes no '_' in a name: it continues a line there";
  }
  if (basic && name.size() >= 2 && (name[0] == 'f' || name[0] == 'F') &&
      (name[1] == 'n' || name[1] == 'N')) {
    return "QuickBASIC takes a name that begins with FN for a DEF FN function's";
  }
  return "";
}

std::string table_name_of_file(const std::string& path, bool basic) {
  std::string name;
  for (char ch : file_stem(path)) {
    if (letter(ch) || digit(ch)) {
      name += ch;
    } else if (!basic) {
      name += '_';
    }
  }
  return name;
}

}  // namespace kervo::msh
