#include "editor/c_tokens.h"

namespace kervo::editor {

bool is_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

namespace {

bool is_ident_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool is_ident_char(unsigned char c) {
  return is_ident_start(c) || is_digit(c);
}

bool valid_suffix(std::string_view s) {
  if (!s.empty() && (s.front() == 'u' || s.front() == 'U')) {
    s.remove_prefix(1);
  } else if (!s.empty() && (s.back() == 'u' || s.back() == 'U')) {
    s.remove_suffix(1);
  }
  return s.empty() || s == "l" || s == "L" || s == "ll" || s == "LL";
}

}  // namespace

Token Lexer::next() {
  if (!skip_blanks()) return Token{Kind::Bad, {}, {}};
  Token t;
  t.at = pos_;
  if (i_ >= s_.size()) return t;
  const size_t begin = i_;
  const auto c = static_cast<unsigned char>(s_[i_]);
  if (is_ident_start(c) || is_digit(c)) {
    t.kind = is_digit(c) ? Kind::Number : Kind::Ident;
    while (i_ < s_.size() && is_ident_char(static_cast<unsigned char>(s_[i_]))) advance();
  } else {
    t.kind = std::string_view("{}[]=,;#").find(static_cast<char>(c)) != std::string_view::npos
                 ? Kind::Punct
                 : Kind::Other;
    advance();
  }
  t.text = s_.substr(begin, i_ - begin);
  return t;
}

void Lexer::skip_line() {
  while (i_ < s_.size() && s_[i_] != '\n') advance();
}

void Lexer::advance() {
  if (s_[i_] == '\n') {
    ++pos_.line;
    pos_.column = 1;
  } else {
    ++pos_.column;
  }
  ++i_;
}

// Whitespace and comments; false on a comment left open.
bool Lexer::skip_blanks() {
  while (i_ < s_.size()) {
    const auto c = static_cast<unsigned char>(s_[i_]);
    if (is_space(c)) {
      advance();
    } else if (at("//")) {
      while (i_ < s_.size() && s_[i_] != '\n') advance();
    } else if (at("/*")) {
      const Position start = pos_;
      advance();
      advance();
      while (i_ < s_.size() && !at("*/")) advance();
      if (i_ >= s_.size()) {
        error_at_ = start;
        error_ = "this comment is never closed";
        return false;
      }
      advance();
      advance();
    } else {
      return true;
    }
  }
  return true;
}

Number parse_number(std::string_view t) {
  Number n;
  if (t.empty()) return n;
  unsigned base = 10;
  size_t i = 0;
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (t[0] == '0') {
    base = 8;
  }
  const size_t first = i;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    unsigned d;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    if (d >= base) return n;
    n.value = n.value * base + d;
    if (n.value > 0x10000) n.value = 0x10000;
  }
  n.suffix = t.substr(i);
  n.ok = i > first && valid_suffix(n.suffix);
  return n;
}

}  // namespace kervo::editor
