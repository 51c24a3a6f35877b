#include <cstddef>
#include <cstdint>

#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/msh_reader.h"
#include "platform/dos.h"

// KERVO.COM's start: the same editor as the desktop's, on the real PC, with the same arguments,
// and the grid painted from the saved pointer that they name, when they name one.

namespace {

constexpr int kBadFile = 1;

// Pointer files are a few hundred bytes; the heap holds the file while it is read.
constexpr long kLargestInput = 16 * 1024;

void say(const char* const* parts, size_t n) {
  for (size_t i = 0; i < n; ++i) write_error(parts[i]);
}

// The help and the version to standard output, mistakes to standard error, each line feed as
// CR LF.
void say_dos(void* /*to*/, const char* text, bool error) {
  if (error) {
    write_error(text);
    return;
  }
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '\n') dos_write(1, "\r", 1);
    dos_write(1, c, 1);
  }
}

const char* dos_reason() {
  switch (dos_exterror()) {
    case DOSERR_NOTFOUND:
      return "file not found";
    case DOSERR_SHARING:
      return "sharing violation";
    default:
      return "access denied";
  }
}

// The whole file into *bytes from the heap; null with the reason on failure.
char* read_bytes(const char* name, long* size, const char** reason) {
  const int h = dos_open(name);
  if (h < 0) {
    *reason = dos_reason();
    return nullptr;
  }
  *size = dos_seek(h, 0, 2);
  char* bytes = nullptr;
  if (*size < 0 || dos_seek(h, 0, 0) != 0) {
    *reason = dos_reason();
  } else if (*size > kLargestInput) {
    *reason = "too large for a pointer file (over 16 KB)";
  } else if ((bytes = static_cast<char*>(mem_alloc(static_cast<size_t>(*size) + 1))) == nullptr) {
    *reason = "not enough memory";
  } else if (dos_read(h, bytes, static_cast<unsigned>(*size)) != *size) {
    *reason = dos_reason();
    mem_free(bytes);
    bytes = nullptr;
  }
  dos_close(h);
  return bytes;
}

// A number in decimal, into the buffer.
const char* decimal(int n, char (&text)[12]) {
  kervo::editor::Message m;
  m += n;
  const char* s = m.c_str();
  size_t i = 0;
  for (; s[i] != '\0' && i + 1 < sizeof text; ++i) text[i] = s[i];
  text[i] = '\0';
  return text;
}

}  // namespace

extern "C" int main(int argc, char** argv) {
  const Arguments a = read_arguments(argc - 1, argv + 1, say_dos, nullptr);
  if (a.exit_status >= 0) return a.exit_status;
  if (a.file == nullptr) return kervo_main();
  const char* name = a.file;
  long size = 0;
  const char* reason = "";
  char* bytes = read_bytes(name, &size, &reason);
  if (bytes == nullptr) {
    const char* const parts[] = {"kervo: ", name, ": cannot read: ", reason, "\n"};
    say(parts, 5);
    return kBadFile;
  }
  const kervo::editor::MshRead r = kervo::editor::read_msh_buffer(bytes, static_cast<size_t>(size));
  mem_free(bytes);
  if (!r.ok) {
    char line[12], column[12];
    const char* const parts[] = {"kervo: ", name,
                                 ":",       decimal(r.at.line, line),
                                 ":",       decimal(r.at.column, column),
                                 ": ",      r.message.c_str(),
                                 "\n"};
    say(parts, 9);
    return kBadFile;
  }
  return kervo_open(r.shape);
}
