#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kervo::editor {

// Lines count from 1 at each line feed; columns from 1, a byte each.
struct Position {
  int line = 1;
  int column = 1;
};

// C's blanks: space, tab, line feed, carriage return, vertical tab, form feed.
bool is_space(unsigned char c);

enum class Kind { Ident, Number, Punct, Other, End, Bad };

struct Token {
  Kind kind = Kind::End;
  std::string_view text;
  Position at;
};

// The tokens of C source as pointer files hold them: names, numbers (a run of name characters
// that starts with a digit), the punctuation "{}[]=,;#" a character each, any other byte alone;
// blanks and comments between them. Comments may hold any byte: people write them in whatever
// code page they had.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  // The next token; Bad at a comment left open (error() says where), End after the last.
  Token next();
  // After a '#': the rest of the preprocessor line.
  void skip_line();

  // Where the comment left open begins, and what is wrong, once next() gave Bad.
  Position error_at() const { return error_at_; }
  const char* error() const { return error_; }
  bool failed() const { return error_ != nullptr; }

 private:
  void advance();
  bool at(std::string_view what) const { return s_.substr(i_, what.size()) == what; }
  bool skip_blanks();

  std::string_view s_;
  size_t i_ = 0;
  Position pos_;
  Position error_at_;
  const char* error_ = nullptr;
};

struct Number {
  bool ok = false;
  uint32_t value = 0;       // held at 0x10000 once over 0xffff
  std::string_view suffix;  // what follows the digits: u and l as C allows them
};

// C's integer constants: hexadecimal after 0x, octal after a leading 0, else decimal, with the
// suffixes u and l. Not ok when empty, without digits, or with a digit or suffix out of place.
Number parse_number(std::string_view t);

}  // namespace kervo::editor
