/*
 * Puts a CR before each LF; a CR LF already there becomes CR CR LF.
 */
#include "platform/desktop/line_ends.h"

#include <string>

std::string dos_line_ends(const std::string& text) {
  std::string dos_text;
  dos_text.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') dos_text += '\r';
    dos_text += c;
  }
  return dos_text;
}
