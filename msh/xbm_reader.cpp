#include "msh/xbm_reader.h"

#include <cstdint>

namespace kervo::msh {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Words (names and numbers alike), single punctuation characters, and "#define" as one token;
// blanks and comments between them.
class Tokens {
 public:
  explicit Tokens(std::string_view s) : s_(s) {}

  // The next token; empty at the end, and on a comment never closed (bad() then).
  std::string_view next() {
    skip_blanks();
    if (i_ >= s_.size()) return {};
    const size_t begin = i_;
    if (s_[i_] == '#') {
      ++i_;
      while (i_ < s_.size() && is_word_char(s_[i_])) ++i_;
    } else if (is_word_char(s_[i_])) {
      while (i_ < s_.size() && is_word_char(s_[i_])) ++i_;
    } else {
      ++i_;
    }
    return s_.substr(begin, i_ - begin);
  }

  std::string_view peek() {
    const size_t at = i_;
    const std::string_view t = next();
    i_ = at;
    return t;
  }

  bool bad() const { return unclosed_; }

 private:
  void skip_blanks() {
    while (i_ < s_.size()) {
      if (is_space(s_[i_])) {
        ++i_;
      } else if (s_.substr(i_, 2) == "//") {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (s_.substr(i_, 2) == "/*") {
        const size_t end = s_.find("*/", i_ + 2);
        if (end == std::string_view::npos) {
          unclosed_ = true;
          i_ = s_.size();
        } else {
          i_ = end + 2;
        }
      } else {
        return;
      }
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  bool unclosed_ = false;
};

// A C integer constant, decimal, octal or hexadecimal; nothing when it is none or over limit.
std::optional<uint32_t> number(std::string_view t, uint32_t limit) {
  unsigned base = 10;
  size_t i = 0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (t.size() > 1 && t[0] == '0') {
    base = 8;
  }
  if (i >= t.size()) return std::nullopt;
  uint32_t v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    unsigned d = 99;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    if (d >= base) return std::nullopt;
    v = v * base + d;
    if (v > limit) return std::nullopt;
  }
  return v;
}

}  // namespace

bool looks_like_xbm(std::string_view bytes) {
  Tokens t(bytes);
  return t.next() == "#define";
}

std::optional<Bitmap> read_xbm(std::string_view text, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Bitmap> {
    *error = "not an X bitmap: " + why;
    return std::nullopt;
  };
  Tokens t(text);
  std::optional<uint32_t> width, height, x_hot, y_hot;
  while (t.peek() == "#define") {
    t.next();
    const std::string_view name = t.next();
    const std::optional<uint32_t> value = number(t.next(), 0xFFFF);
    if (!value) return fail("the value of '" + std::string(name) + "' is not a number");
    if (ends_with(name, "_width")) width = value;
    if (ends_with(name, "_height")) height = value;
    if (ends_with(name, "_x_hot")) x_hot = value;
    if (ends_with(name, "_y_hot")) y_hot = value;
  }
  if (!width || !height) return fail("no _width and _height defined");
  if (*width != 16 || *height != 16) {
    *error = "the bitmap is " + std::to_string(*width) + " x " + std::to_string(*height) +
             " pixels; a pointer is 16 x 16";
    return std::nullopt;
  }
  // static [const] [unsigned] char|short NAME_bits[] = {
  std::string_view word = t.next();
  bool shorts = false;
  for (; word == "static" || word == "const" || word == "unsigned"; word = t.next()) {
  }
  if (word == "short") {
    shorts = true;
  } else if (word != "char") {
    return fail("expected the char array of the bits");
  }
  if (!ends_with(t.next(), "_bits") || t.next() != "[" || t.next() != "]" || t.next() != "=" ||
      t.next() != "{") {
    return fail("expected 'NAME_bits[] = {'");
  }
  // Each row takes whole bytes, or whole 16-bit words in the X10 form.
  const size_t count = shorts ? 16 : 32;
  const uint32_t largest = shorts ? 0xFFFF : 0xFF;
  std::vector<uint32_t> values;
  for (std::string_view v = t.next(); v != "}"; v = t.next()) {
    if (v.empty()) return fail(t.bad() ? "a comment is never closed" : "the bits end before '}'");
    const std::optional<uint32_t> n = number(v, largest);
    if (!n)
      return fail("'" + std::string(v) + "' is not a " + (shorts ? "16-bit" : "byte") + " value");
    values.push_back(*n);
    if (values.size() > count) return fail("more than " + std::to_string(count) + " values");
    const std::string_view after = t.next();
    if (after == "}") break;
    if (after != ",") return fail("expected ',' or '}' after a value");
  }
  if (values.size() != count) {
    return fail(std::to_string(values.size()) + " values where a 16 x 16 bitmap has " +
                std::to_string(count));
  }
  Bitmap b;
  b.width = 16;
  b.height = 16;
  if (x_hot && y_hot) b.hot = HotSpot{static_cast<int>(*x_hot), static_cast<int>(*y_hot)};
  const int per_value = shorts ? 16 : 8;
  for (size_t i = 0; i < values.size(); ++i) {
    for (int bit = 0; bit < per_value; ++bit) b.bits.push_back(((values[i] >> bit) & 1) != 0);
  }
  return b;
}

Imported xbm_pointer(const Bitmap& source, const Bitmap* mask) {
  Imported out;
  out.shape.emplace();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      Pixel p = source.at(x, y) ? Pixel::Black : Pixel::Transparent;
      if (mask != nullptr) {
        p = !mask->at(x, y) ? Pixel::Transparent : source.at(x, y) ? Pixel::Black : Pixel::White;
      }
      out.shape->set(y, x, p);
    }
  }
  out.hot = source.hot;
  return out;
}

}  // namespace kervo::msh
