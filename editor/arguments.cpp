#include "editor/arguments.h"

#include <cstring>

#include "editor/msh_reader.h"
#include "editor/version.h"

#if __STDC_HOSTED__
#include "editor/shown_name.h"
#endif

namespace {

constexpr int kBadUsage = 2;

constexpr const char* kUsageLine = "Usage: kervo [FILE.msh]\n";

// Lines of at most 79 characters, for the DOS screen's 80 columns too.
constexpr const char* kHelp =
    "Paints a mouse pointer for 16-colour VGA graphics under DOS in a 16 x 16 grid\n"
    "and saves it as C source, the 32 words the DOS mouse driver's function 9 takes\n"
    "(File, Save). With FILE.msh, a pointer saved before, the grid starts painted\n"
    "with it.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "Exit status: 255 after File, Exit; 1 after Alt+X, or when the file or a window\n"
    "cannot be opened; 2 on bad usage; 0 otherwise.\n";

Arguments end_with(int status) {
  Arguments a;
  a.exit_status = status;
  return a;
}

// "kervo: " and the pieces of the message on a line, then the usage line.
Arguments usage_error(Say say, void* to, const char* a, const char* b = "", const char* c = "") {
  const char* const pieces[] = {"kervo: ", a, b, c, "\n", kUsageLine};
  for (const char* piece : pieces) say(to, piece, true);
  return end_with(kBadUsage);
}

bool is(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

}  // namespace

Arguments read_arguments(int count, const char* const* args, Say say, void* to) {
  int files = 0;
  const char* file = nullptr;
  bool help = false, version = false, only_files = false;
  for (int i = 0; i < count; ++i) {
    const char* a = args[i];
    if (only_files || a[0] != '-' || is(a, "-")) {
      if (files++ == 0) file = a;
    } else if (is(a, "--")) {
      only_files = true;
    } else if (is(a, "--help") || is(a, "-h")) {
      help = true;
    } else if (is(a, "--version")) {
      version = true;
    } else {
#if __STDC_HOSTED__
      return usage_error(say, to, "unknown option ", kervo::editor::shown_quoted(a).c_str());
#else
      // DOS shows names as they are, in its own code page, here as in its other messages.
      return usage_error(say, to, "unknown option '", a, "'");
#endif
    }
  }
  if (help) {
    say(to, kUsageLine, false);
    say(to, kHelp, false);
    return end_with(0);
  }
  if (version) {
    say(to, "kervo ", false);
    say(to, kervo_version(), false);
    say(to, "\n", false);
    return end_with(0);
  }
  if (files > 1) {
    kervo::editor::Message n;
    n += files;
    return usage_error(say, to, "one file at a time, not ", n.c_str());
  }
  Arguments start;
  start.file = file;
  return start;
}
