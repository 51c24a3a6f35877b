#include "editor/shown_name.h"
#include "msh/command.h"
#include "msh/commands.h"
#include "msh/load.h"
#include "msh/usage.h"

namespace kervo::msh {

int check_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a = command_args("check", args, {}, kCheckUsage, io, &status);
  if (!a) return status;
  if (a->operands.empty()) return usage_error(io, "check", "no file to check");
  for (const std::string& file : a->operands) {
    if (load_shape(file, io)) {
      io.out << editor::shown_name(file) << ": ok\n";
    } else {
      status = kBadFile;
    }
  }
  return status;
}

}  // namespace kervo::msh
