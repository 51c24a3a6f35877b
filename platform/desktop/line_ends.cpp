#include "platform/desktop/line_ends.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/pc/machine.h"
#include "platform/desktop/safe_file.h"

// Written through a temporary file that is renamed over the target only when every byte is on
// disk, or in place where the file cannot be replaced (see replace_file), so a failed save never
// leaves a truncated file or destroys an older one. The test's faults apply: a refused create, a
// disk that fills after so many bytes, a failing close.
std::string dos_line_ends(const std::string& text) {
  std::string dos_text;
  dos_text.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') dos_text += '\r';
    dos_text += c;
  }
  return dos_text;
}

bool write_text_file(const char* name, const char* text, const char** reason) {
  kervo::DosFiles& files = kervo::machine().files;
  const std::string dos_text = dos_line_ends(text);
  // What *reason points at until the next call.
  static std::string why;
  why.clear();
  const bool written =
      !files.faults.fail_create &&
      kervo::replace_file(
          name,
          [&](const std::string& temp, std::string* fill_why) {
            const size_t allowed = files.allow_write(dos_text.size());
            if (!kervo::write_to(temp, std::string_view(dos_text).substr(0, allowed), fill_why)) {
              return false;
            }
            const int fault = allowed < dos_text.size() ? ENOSPC
                              : files.faults.fail_close ? EIO
                                                        : 0;
            if (fault != 0) *fill_why = std::strerror(fault);
            return fault == 0;
          },
          &why);
  if (files.faults.fail_create) why = std::strerror(EACCES);
  if (!written && reason != nullptr) *reason = why.c_str();
  return written;
}

void write_error(const char* text) {
  std::fputs(text, stderr);
}
