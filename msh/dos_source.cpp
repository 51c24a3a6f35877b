#include "msh/dos_source.h"

#include <cctype>
#include <cstdio>

namespace kervo::msh {

namespace {

constexpr const char* kEnd = "\r\n";

struct Syntax {
  const char* comment_open;
  const char* comment_close;
  const char* word;  // printf format of one word
  const char* next_line;
  const char* separator;  // between the words of a line
  const char* line_end;   // after each line of words but the last
  const char* last_end;   // after the last
  int per_line;
};

const Syntax& syntax(DosLanguage language) {
  static const Syntax kC{"/* ", " */", "0x%.4x", "    ", ", ", ",\r\n", "\r\n};\r\n", 4};
  static const Syntax kNasm{"; ", "", "0x%.4x", "        dw ", ", ", "\r\n", "\r\n", 4};
  static const Syntax kMasm{"; ", "", "0%.4Xh", "        dw ", ", ", "\r\n", "\r\n", 4};
  static const Syntax kPascal{"{ ", " }", "$%.4X", "  ", ", ", ",\r\n", ");\r\n", 4};
  static const Syntax kBasic{"' ", "", "&H%.4X", "DATA ", ", ", "\r\n", "\r\n", 8};
  switch (language) {
    case DosLanguage::C:
      return kC;
    case DosLanguage::Nasm:
      return kNasm;
    case DosLanguage::Masm:
      return kMasm;
    case DosLanguage::Pascal:
      return kPascal;
    case DosLanguage::Basic:
      break;
  }
  return kBasic;
}

// The file's base name, with anything that could end the comment early (a line end, a control
// character, a Pascal brace) or that is not plain ASCII shown as '?'.
std::string comment_name(const std::string& source) {
  const size_t slash = source.rfind('/');
  std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
  for (char& ch : name) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u > 0x7e || ch == '{' || ch == '}') ch = '?';
  }
  return name;
}

// The assemblers' label, then "dw" at the eighth column where the label leaves room.
std::string label_line(const std::string& label) {
  return label + std::string(label.size() < 8 ? 8 - label.size() : 1, ' ') + "dw ";
}

std::string constant(DosLanguage language, const std::string& name, int value) {
  const std::string v = std::to_string(value);
  switch (language) {
    case DosLanguage::C:
      return "#define " + name + " " + v + kEnd;
    case DosLanguage::Nasm:
    case DosLanguage::Masm:
      return name + " equ " + v + kEnd;
    case DosLanguage::Pascal:
      return "const " + name + " = " + v + ";" + kEnd;
    case DosLanguage::Basic:
      break;
  }
  return "CONST " + name + " = " + v + kEnd;
}

// What stands between the constants and the words, and what begins the first line of words.
std::string table_open(DosLanguage language, const std::string& name, std::string* first_line) {
  switch (language) {
    case DosLanguage::C:
      *first_line = "    ";
      return "unsigned short " + name + "[32] = {" + kEnd;
    case DosLanguage::Nasm:
      *first_line = label_line(name + ":");
      return "";
    case DosLanguage::Masm:
      *first_line = label_line(name);
      return "";
    case DosLanguage::Pascal:
      *first_line = "  ";
      return "const " + name + ": array[0..31] of Word = (" + kEnd;
    case DosLanguage::Basic:
      break;
  }
  *first_line = "DATA ";
  return name + ":" + kEnd;  // the label RESTORE takes
}

std::string table_source(const DosTable& table, DosLanguage language) {
  const Syntax& s = syntax(language);
  std::string t = std::string(s.comment_open) + comment_name(table.source) +
                  ": 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost" +
                  s.comment_close + kEnd;
  if (table.hot) {
    t += constant(language, hot_x_name(table.name, language), table.hot->x);
    t += constant(language, hot_y_name(table.name, language), table.hot->y);
  }
  std::string first_line;
  t += table_open(language, table.name, &first_line);
  const auto words = table.shape.words();
  const auto per_line = static_cast<size_t>(s.per_line);
  char word[8];
  for (size_t i = 0; i < words.size(); ++i) {
    if (i % per_line == 0) t += i == 0 ? first_line : s.next_line;
    std::snprintf(word, sizeof word, s.word, words[i]);
    t += word;
    if (i == words.size() - 1) {
      t += s.last_end;
    } else if ((i + 1) % per_line == 0) {
      t += s.line_end;
      if (i == 15) t += kEnd;  // an empty line between the masks, as in the saved file
    } else {
      t += s.separator;
    }
  }
  return t;
}

// KERVO_ and the tables' names in capitals, then _H.
std::string include_guard(const std::vector<DosTable>& tables) {
  std::string guard = "KERVO";
  for (const DosTable& table : tables) guard += "_" + table.name;
  for (char& ch : guard) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return guard + "_H";
}

}  // namespace

std::optional<DosLanguage> dos_language(const std::string& name) {
  if (name == "c") return DosLanguage::C;
  if (name == "nasm") return DosLanguage::Nasm;
  if (name == "masm") return DosLanguage::Masm;
  if (name == "pascal") return DosLanguage::Pascal;
  if (name == "basic") return DosLanguage::Basic;
  return std::nullopt;
}

std::string hot_x_name(const std::string& table, DosLanguage language) {
  return table + (language == DosLanguage::Basic ? "HOTX" : "_HOTX");
}

std::string hot_y_name(const std::string& table, DosLanguage language) {
  return table + (language == DosLanguage::Basic ? "HOTY" : "_HOTY");
}

std::string dos_source(const std::vector<DosTable>& tables, DosLanguage language) {
  std::string t;
  const std::string guard = include_guard(tables);
  if (language == DosLanguage::C) t += "#ifndef " + guard + kEnd + "#define " + guard + kEnd + kEnd;
  for (size_t i = 0; i < tables.size(); ++i) {
    if (i > 0) t += kEnd;
    t += table_source(tables[i], language);
  }
  if (language == DosLanguage::C) t += std::string(kEnd) + "#endif" + kEnd;
  return t;
}

}  // namespace kervo::msh
