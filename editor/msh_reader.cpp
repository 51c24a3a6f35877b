#include "editor/msh_reader.h"

#include <array>
#include <cstdint>

namespace kervo::editor {

namespace {

bool is_control(unsigned char c) {
  return (c < 0x20 && !is_space(c)) || c == 0x7F;
}
Message hex_byte(unsigned char c) {
  const char digits[] = "0123456789abcdef";
  const char text[] = {'0', 'x', digits[c >> 4], digits[c & 0xF], '\0'};
  return text;
}

// Long tokens are cut short so that a message stays one readable line.
Message quoted(std::string_view text) {
  constexpr size_t kLongest = 24;
  const bool cut = text.size() > kLongest;
  Message out = "'";
  out += cut ? text.substr(0, kLongest - 4) : text;
  out += cut ? "...'" : "'";
  return out;
}

Message describe(const Token& t) {
  if (t.kind == Kind::Bad) return {};  // the lexer's own message is reported instead
  if (t.kind == Kind::End) return "the end of the file";
  const auto c = static_cast<unsigned char>(t.text[0]);
  if (t.kind == Kind::Other && c >= 0x80) return "byte " + hex_byte(c) + " (not ASCII)";
  return quoted(t.text);
}

Message ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  Message m;
  m += n;
  m += suffix;
  return m;
}

Message words(int n) {
  Message m;
  m += n;
  m += n == 1 ? " word" : " words";
  return m;
}

// Past a UTF-8 byte order mark, as some editors put at the start.
size_t text_start(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

class Parser {
 public:
  explicit Parser(std::string_view bytes) : bytes_(bytes), lex_(bytes.substr(text_start(bytes))) {}

  MshRead read() {
    if (!all_text()) return result_;
    Token t = lex_.next();
    while (is(t, "#")) {
      lex_.skip_line();
      t = lex_.next();
    }
    if (t.kind == Kind::Ident) {
      if (!declaration(t)) return result_;
    } else if (!is(t, "{")) {
      expected(t, "the array's declaration or '{'");
      return result_;
    }
    body();
    return result_;
  }

 private:
  static bool is(const Token& t, std::string_view punct) {
    return t.kind == Kind::Punct && t.text == punct;
  }

  // A control byte anywhere makes it no text file, whatever else is wrong: that comes first.
  bool all_text() {
    Position at;
    for (const char ch : bytes_.substr(text_start(bytes_))) {
      const auto c = static_cast<unsigned char>(ch);
      if (is_control(c)) {
        result_.at = at;
        result_.message = c == 0 ? Message("NUL byte: this is not a text file")
                                 : "control byte " + hex_byte(c) + ": this is not a text file";
        return false;
      }
      if (c == '\n') {
        ++at.line;
        at.column = 1;
      } else {
        ++at.column;
      }
    }
    return true;
  }

  // Notes what is wrong at t (or the lexer's own complaint, which came first); false.
  bool fail(const Token& t, const Message& message) {
    result_.at = t.kind == Kind::Bad ? lex_.error_at() : t.at;
    result_.message = t.kind == Kind::Bad ? Message(lex_.error()) : message;
    return false;
  }

  bool expected(const Token& t, const Message& what) {
    return fail(t, "expected " + what + ", found " + describe(t));
  }

  // "unsigned int pontr[] =" or "static const unsigned short arrow[32] =", up to the '{'.
  bool declaration(Token t) {
    while (t.kind == Kind::Ident) t = lex_.next();
    if (!is(t, "[")) return expected(t, "'[' after the array's name");
    t = lex_.next();
    if (t.kind == Kind::Number) {
      const Number n = parse_number(t.text);
      if (!n.ok) return fail(t, quoted(t.text) + " is not a number");
      if (n.value != 32) {
        return fail(t, "the array is declared with " + quoted(t.text) + " words; a pointer has 32");
      }
      t = lex_.next();
    }
    if (!is(t, "]")) return expected(t, "']'");
    t = lex_.next();
    if (!is(t, "=")) return expected(t, "'=' after ']'");
    t = lex_.next();
    if (!is(t, "{")) return expected(t, "'{' before the words");
    return true;
  }

  // From after the '{' to the end of the file.
  bool body() {
    std::array<uint16_t, 32> read{};
    int n = 0;
    Token t = lex_.next();
    while (!is(t, "}")) {
      if (t.kind == Kind::End) {
        return fail(t, "the file ends after " + words(n) + ", before the array's closing '};'");
      }
      if (t.kind != Kind::Number) {
        if (n == 32) return expected(t, "'}' after the 32nd word");
        return expected(t, "the " + ordinal(n + 1) + " word");
      }
      if (n == 32) return fail(t, "a 33rd word: a pointer has exactly 32");
      const Number v = parse_number(t.text);
      if (!v.ok) return fail(t, quoted(t.text) + " is not a number");
      if (v.value > 0xFFFF) return fail(t, quoted(t.text) + " is over 0xffff, the largest word");
      read[static_cast<size_t>(n++)] = static_cast<uint16_t>(v.value);
      t = lex_.next();
      if (is(t, ",")) {
        t = lex_.next();
      } else if (!is(t, "}") && t.kind != Kind::End) {
        return expected(t, "',' or '}' after the " + ordinal(n) + " word");
      }
    }
    if (n < 32) return fail(t, "only " + words(n) + ": a pointer has 32");
    t = lex_.next();
    if (t.kind == Kind::End) return fail(t, "the file ends before the ';' after the array's '}'");
    if (!is(t, ";")) return expected(t, "';' after the array's '}'");
    t = lex_.next();
    if (t.kind != Kind::End) {
      return fail(t, "unexpected " + describe(t) + " after the array's closing '};'");
    }
    result_.shape = Shape::from_words(read);
    result_.ok = true;
    return true;
  }

  std::string_view bytes_;
  Lexer lex_;
  MshRead result_;
};

}  // namespace

Message& Message::operator+=(std::string_view s) {
  for (size_t i = 0; i < s.size() && size_ + 1 < kRoom; ++i) text_[size_++] = s[i];
  text_[size_] = '\0';
  return *this;
}

Message& Message::operator+=(int n) {
  char digits[12];
  int k = 0;
  unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    digits[k++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (n < 0) *this += "-";
  while (k > 0) *this += std::string_view(&digits[--k], 1);
  return *this;
}

MshRead read_msh_buffer(const char* bytes, size_t size) {
  return Parser(std::string_view(bytes, size)).read();
}

}  // namespace kervo::editor
