#include "msh/xbm_reader.h"

#include <cstdint>

#include "editor/c_tokens.h"
#include "editor/shown_name.h"

namespace kervo::msh {

namespace {

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The C tokens, but "#define" and the like as one: a '#' with a name right after it.
class Tokens {
 public:
  explicit Tokens(std::string_view s) : lex_(s) {}

  // The next token; empty at the end, and on a comment never closed (bad() then).
  std::string_view next() {
    const editor::Token t = lex_.next();
    if (t.text != "#") return t.text;
    editor::Lexer after = lex_;
    const editor::Token name = after.next();
    const bool joined = (name.kind == editor::Kind::Ident || name.kind == editor::Kind::Number) &&
                        name.text.data() == t.text.data() + 1;
    if (!joined) return t.text;
    lex_ = after;
    return {t.text.data(), 1 + name.text.size()};
  }

  std::string_view peek() {
    Tokens ahead = *this;
    return ahead.next();
  }

  bool bad() const { return lex_.failed(); }

 private:
  editor::Lexer lex_;
};

// A C integer constant, decimal, octal or hexadecimal, without a suffix; nothing when it is none
// or over limit.
std::optional<uint32_t> number(std::string_view t, uint32_t limit) {
  const editor::Number n = editor::parse_number(t);
  if (!n.ok || !n.suffix.empty() || n.value > limit) return std::nullopt;
  return n.value;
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
    if (!value) return fail("the value of " + editor::shown_quoted(name) + " is not a number");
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
      return fail(editor::shown_quoted(v) + " is not a " + (shorts ? "16-bit" : "byte") + " value");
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
