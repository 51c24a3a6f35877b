#include <cstddef>
#include <string_view>

#include "editor/arguments.h"
#include "editor/editor.h"
#include "editor/pointer_file.h"
#include "platform/dos.h"

// KERVO.COM's start: the same editor as the desktop's, on the real PC, with the same arguments,
// and the grid painted from the saved pointer that they name, when they name one.

namespace {

constexpr int kBadFile = 1;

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

// A piece of a message to standard error as it stands: a line ends as the caller ends it.
void to_standard_error(void* /*to*/, std::string_view text) {
  dos_write(2, text.data(), static_cast<unsigned>(text.size()));
}

}  // namespace

extern "C" int main(int argc, char** argv) {
  const Arguments a = read_arguments(argc - 1, argv + 1, say_dos, nullptr);
  if (a.exit_status >= 0) return a.exit_status;
  if (a.file == nullptr) return kervo_main();
  const kervo::editor::OpenedPointer opened = kervo::editor::open_pointer_file(a.file);
  if (opened.ok()) return kervo_open(opened.msh.shape);
  const kervo::editor::TextOut out{to_standard_error, nullptr};
  out("kervo: ");
  kervo::editor::write_open_failure(a.file, opened, out);
  out("\r\n");
  return kBadFile;
}
