#include "msh/dos_source.h"

#include <cstdio>

namespace kervo::msh {

namespace {

struct Syntax {
  const char* comment_open;
  const char* comment_close;
  const char* word;  // printf format of one word
  const char* first_line;
  const char* next_line;
  const char* separator;  // between the words of a line
  const char* line_end;   // after each line of words but the last
  const char* last_end;   // after the last
  int per_line;
};

const Syntax& syntax(DosLanguage language) {
  static const Syntax kNasm{"; ",   "",     "0x%.4x", "pontr:  dw ", "        dw ", ", ",
                            "\r\n", "\r\n", 4};
  static const Syntax kMasm{"; ",   "",     "0%.4Xh", "pontr   dw ", "        dw ", ", ",
                            "\r\n", "\r\n", 4};
  static const Syntax kPascal{"{ ", " }", "$%.4X", "  ", "  ", ", ", ",\r\n", ");\r\n", 4};
  static const Syntax kBasic{"' ", "", "&H%.4X", "DATA ", "DATA ", ", ", "\r\n", "\r\n", 8};
  switch (language) {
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

}  // namespace

std::optional<DosLanguage> dos_language(const std::string& name) {
  if (name == "nasm") return DosLanguage::Nasm;
  if (name == "masm") return DosLanguage::Masm;
  if (name == "pascal") return DosLanguage::Pascal;
  if (name == "basic") return DosLanguage::Basic;
  return std::nullopt;
}

std::string dos_source(const Shape& shape, DosLanguage language, const std::string& source) {
  const Syntax& s = syntax(language);
  std::string t = std::string(s.comment_open) + comment_name(source) +
                  ": 16 screen-mask rows, then 16 cursor-mask rows, bit 15 leftmost" +
                  s.comment_close + "\r\n";
  if (language == DosLanguage::Pascal) t += "const pontr: array[0..31] of Word = (\r\n";
  const auto words = shape.words();
  char word[8];
  for (size_t i = 0; i < words.size(); ++i) {
    const bool line_start = i % static_cast<size_t>(s.per_line) == 0;
    if (line_start) t += i == 0 ? s.first_line : s.next_line;
    std::snprintf(word, sizeof word, s.word, words[i]);
    t += word;
    if (i == words.size() - 1) {
      t += s.last_end;
    } else if ((i + 1) % static_cast<size_t>(s.per_line) == 0) {
      t += s.line_end;
      if (i == 15) t += "\r\n";  // an empty line between the masks, as in the saved file
    } else {
      t += s.separator;
    }
  }
  return t;
}

}  // namespace kervo::msh
