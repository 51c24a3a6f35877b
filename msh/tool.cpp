#include "editor/shown_name.h"
#include "editor/version.h"
#include "msh/commands.h"
#include "msh/usage.h"
#include "platform/desktop/flushed.h"

namespace kervo::msh {

namespace {

int run_command(const std::vector<std::string>& args, Console& io, const WithWindow& window) {
  if (args.empty()) return complain(io, kBadUsage, "no command given" + see_help(""));
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    io.out << kToolUsage;
    return kOk;
  }
  if (command == "--version") {
    io.out << "kervo-msh " << kervo_version() << '\n';
    return kOk;
  }
  if (command == "check") return check_command(rest, io);
  if (command == "preview") return preview_command(rest, io);
  if (command == "try") return try_command(rest, io, window);
  if (command == "export") return export_command(rest, io);
  if (command == "import") return import_command(rest, io);
  if (command == "com") return com_command(rest, io);
  return complain(io, kBadUsage, "unknown command " + editor::shown_quoted(command) + see_help(""));
}

// A command that succeeded has put out all it had to say, a report, its help or the version;
// when standard output did not take it all, the command failed after all. One that failed has
// said why already.
int output_taken(Console& io, int status) {
  std::string reason;
  if (flushed(io.out, &reason) || status != kOk) return status;
  return complain(io, kBadFile, "standard output: cannot write: " + reason);
}

}  // namespace

int run_tool(const std::vector<std::string>& args, Console& io, const WithWindow& window) {
  return output_taken(io, run_command(args, io, window));
}

}  // namespace kervo::msh
