#include "msh/command.h"
#include "msh/commands.h"
#include "msh/load.h"
#include "msh/try_screen.h"
#include "msh/usage.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

int try_command(const std::vector<std::string>& args, Console& io, const WithWindow& window) {
  int status = kOk;
  const auto a =
      command_args("try", args, {{"--hotspot", ""}, {"--palette", ""}}, kTryUsage, io, &status);
  if (!a) return status;
  const auto file = single_operand("try", *a, "pointer file", io, &status);
  if (!file) return status;
  const auto hot = hotspot_option("try", *a, io);
  if (!hot) return kBadUsage;
  const auto palette = palette_option("try", *a, io);
  if (!palette) return kBadUsage;
  const auto shape = load_shape(*file, io);
  if (!shape) return kBadFile;
  return window([&](Host& host) {
    Machine pc(host);
    return try_pointer(*shape, *hot, *palette, *file);
  });
}

}  // namespace kervo::msh
