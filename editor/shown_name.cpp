#include "editor/shown_name.h"

#include <cstdint>
#include <cstdio>

namespace kervo::editor {

namespace {

// How many bytes of a printable character start at name[at], or 0 for a byte to escape: a control
// character (C0, DEL, C1) or a byte that does not begin a well-formed UTF-8 sequence.
size_t printable_length(std::string_view name, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(name[i]); };
  const uint8_t b = byte(at);
  if (b < 0x80) return b >= 0x20 && b != 0x7F ? 1 : 0;
  const size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > name.size()) return 0;
  uint32_t code = b & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool well_formed =
      code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return well_formed && code >= 0xA0 ? length : 0;
}

std::string escaped(uint8_t b) {
  switch (b) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default: {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", b);
      return octal;
    }
  }
}

// Whether text holds nothing to escape.
bool plain(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t n = printable_length(text, at);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

}  // namespace

std::string shown_name(std::string_view name) {
  if (plain(name)) return std::string(name);
  std::string shown = "'";
  bool quoted = true;  // inside '...'; escapes stand in $'...' between
  for (size_t at = 0; at < name.size();) {
    const size_t n = printable_length(name, at);
    if (n == 0) {
      shown += quoted ? "'$'" : "";
      shown += escaped(static_cast<uint8_t>(name[at]));
      quoted = false;
      ++at;
      if (at == name.size() || printable_length(name, at) > 0) shown += "'";
      continue;
    }
    if (!quoted) shown += "'";
    quoted = true;
    shown += name[at] == '\'' ? std::string("'\\''") : std::string(name.substr(at, n));
    at += n;
  }
  if (quoted) shown += "'";
  return shown;
}

std::string shown_quoted(std::string_view text) {
  if (!plain(text)) return shown_name(text);
  // Appended in place: GCC 12 at -O3 takes "'" + std::string(text) for an overlapping copy.
  std::string shown = "'";
  shown += text;
  shown += '\'';
  return shown;
}

}  // namespace kervo::editor
