#include "editor/pointer_file.h"

namespace kervo::editor {

namespace {

// A size as the messages give it, worked out as the program is compiled: whole mebibytes as MiB,
// else kilobytes of 1024 as KB, as DOS counts them, else bytes.
struct SizeText {
  char text[24] = {};
};
constexpr SizeText size_text(size_t bytes) {
  const bool mebibytes = bytes % (size_t{1} << 20) == 0;
  const bool kilobytes = bytes % 1024 == 0;
  size_t n = mebibytes ? bytes >> 20 : kilobytes ? bytes >> 10 : bytes;
  const char* unit = mebibytes ? " MiB" : kilobytes ? " KB" : " bytes";
  SizeText s;
  size_t digits = 0;
  for (size_t left = n; left != 0 || digits == 0; left /= 10) ++digits;
  for (size_t i = digits; i-- > 0; n /= 10) s.text[i] = static_cast<char>('0' + n % 10);
  for (size_t i = 0; unit[i] != '\0'; ++i) s.text[digits + i] = unit[i];
  return s;
}
constexpr SizeText kLargest = size_text(kLargestPointerFile);

void write_number(int n, TextOut out) {
  char digits[10];
  size_t at = sizeof digits;
  for (unsigned left = static_cast<unsigned>(n); at == sizeof digits || left != 0; left /= 10) {
    digits[--at] = static_cast<char>('0' + left % 10);
  }
  out({digits + at, sizeof digits - at});
}

}  // namespace

OpenedPointer open_pointer_file(const char* name) {
  OpenedPointer opened;
  opened.file = read_whole_file(name, kLargestPointerFile);
  opened.read = opened.file.bytes != nullptr;
  if (opened.read) opened.msh = read_msh_buffer(opened.file.bytes, opened.file.size);
  free_whole_file(opened.file);
  return opened;
}

void write_read_failure(const WholeFile& file, TextOut out) {
  if (!file.too_large) {
    out(file.reason);
    return;
  }
  out("too large for a pointer file (over ");
  out(kLargest.text);
  out(")");
}

void write_open_failure(std::string_view shown, const OpenedPointer& opened, TextOut out) {
  out(shown);
  if (!opened.read) {
    out(": cannot read: ");
    write_read_failure(opened.file, out);
    return;
  }
  out(":");
  write_number(opened.msh.at.line, out);
  out(":");
  write_number(opened.msh.at.column, out);
  out(": ");
  out(opened.msh.message.view());
}

}  // namespace kervo::editor
