#include "msh/command.h"
#include "msh/commands.h"
#include "msh/load.h"
#include "msh/try_screen.h"
#include "msh/usage.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

std::optional<Trial> read_trial(const std::vector<std::string>& args, Console& io, int* status) {
  *status = kOk;
  const auto a =
      command_args("try", args, {{"--hotspot", ""}, {"--palette", ""}}, kTryUsage, io, status);
  if (!a) return std::nullopt;
  const auto file = single_operand("try", *a, "pointer file", io, status);
  if (!file) return std::nullopt;
  const auto failed = [status](int s) {
    *status = s;
    return std::nullopt;
  };
  const auto hot = hotspot_option("try", *a, io);
  if (!hot) return failed(kBadUsage);
  const auto palette = palette_option("try", *a, io);
  if (!palette) return failed(kBadUsage);
  const auto shape = load_shape(*file, io);
  if (!shape) return failed(kBadFile);
  return Trial{*shape, *hot, *palette, *file};
}

int try_command(const std::vector<std::string>& args, Console& io, const WithWindow& window) {
  int status = kOk;
  const auto trial = read_trial(args, io, &status);
  if (!trial) return status;
  return window([&](Host& host) {
    Machine pc(host);
    return try_pointer(*trial);
  });
}

}  // namespace kervo::msh
