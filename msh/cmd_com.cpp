#include "msh/command.h"
#include "msh/commands.h"
#include "msh/files.h"
#include "msh/load.h"
#include "msh/show_com.h"
#include "msh/usage.h"

namespace kervo::msh {

int com_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a =
      command_args("com", args, {{"-o", "--output"}, {"--hotspot", ""}}, kComUsage, io, &status);
  if (!a) return status;
  const auto file = single_operand("com", *a, "pointer file", io, &status);
  if (!file) return status;
  if (!a->has("-o")) return usage_error(io, "com", "no output file given (-o SHOW.COM)");
  const auto hot = hotspot_option("com", *a, io);
  if (!hot) return kBadUsage;
  const std::string& out = a->values.at("-o");
  status = refuse_terminal(io, out, "a DOS program");
  if (status != kOk) return status;
  const auto shape = load_shape(*file, io);
  if (!shape) return kBadFile;
  return write_output(io, out, show_com(*shape, *hot));
}

}  // namespace kervo::msh
