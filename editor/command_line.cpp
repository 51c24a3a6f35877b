#include "editor/command_line.h"

#include "editor/msh_file.h"
#include "editor/version.h"

namespace {

constexpr int kBadFile = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsageLine = "Usage: kervo [FILE.msh]\n";

constexpr const char* kHelp =
    "Paints a mouse pointer for 16-colour VGA graphics under DOS in a 16 x 16 grid and saves\n"
    "it as C source, the 32 words the DOS mouse driver's function 9 takes (File, Save).\n"
    "With FILE.msh, a pointer saved before, the grid starts painted with it.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "Exit status: 255 after File, Exit; 1 after Alt+X, or when the file or a window cannot\n"
    "be opened; 2 on bad usage; 0 otherwise.\n";

CommandLine end_with(int status) {
  return CommandLine{status, std::nullopt};
}

CommandLine usage_error(std::ostream& err, const std::string& message) {
  err << "kervo: " << message << '\n' << kUsageLine;
  return end_with(kBadUsage);
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, std::ostream& out,
                              std::ostream& err) {
  std::vector<std::string> files;
  bool help = false, version = false, only_files = false;
  for (const std::string& a : args) {
    if (only_files || a.empty() || a[0] != '-' || a == "-") {
      files.push_back(a);
    } else if (a == "--") {
      only_files = true;
    } else if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      version = true;
    } else {
      return usage_error(err, "unknown option '" + a + "'");
    }
  }
  if (help) {
    out << kUsageLine << kHelp;
    return end_with(0);
  }
  if (version) {
    out << "kervo " << kervo_version() << '\n';
    return end_with(0);
  }
  if (files.size() > 1) {
    return usage_error(err, "one file at a time, not " + std::to_string(files.size()));
  }
  if (files.empty()) return {};
  std::string message;
  CommandLine start;
  start.opened = kervo::editor::open_shape(files[0], &message);
  if (!start.opened) {
    err << "kervo: " << message << '\n';
    return end_with(kBadFile);
  }
  return start;
}
