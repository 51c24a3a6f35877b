#include "editor/shown_name.h"
#include "msh/command.h"
#include "msh/commands.h"
#include "msh/files.h"
#include "msh/load.h"
#include "msh/preview.h"
#include "msh/usage.h"

namespace kervo::msh {

int preview_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a = command_args(
      "preview", args, {{"-o", "--output"}, {"--scale", ""}, {"--hotspot", ""}, {"--palette", ""}},
      kPreviewUsage, io, &status);
  if (!a) return status;
  const auto file = single_operand("preview", *a, "pointer file", io, &status);
  if (!file) return status;
  if (!a->has("-o")) return usage_error(io, "preview", "no output file given (-o OUT.png)");
  int scale = 8;
  if (a->has("--scale")) {
    const auto s = parse_scale(a->values.at("--scale"));
    if (!s) {
      return usage_error(io, "preview",
                         "--scale wants a whole number from 2 to 32, not " +
                             editor::shown_quoted(a->values.at("--scale")));
    }
    scale = *s;
  }
  const auto hot = hotspot_option("preview", *a, io);
  if (!hot) return kBadUsage;
  const auto palette = palette_option("preview", *a, io);
  if (!palette) return kBadUsage;

  const std::string& out = a->values.at("-o");
  status = refuse_terminal(io, out, "a PNG");
  if (status != kOk) return status;
  const auto shape = load_shape(*file, io);
  if (!shape) return kBadFile;
  Image picture;
  std::string reason;
  if (!render_preview(*shape, *hot, scale, *palette, &picture, &reason)) {
    return complain(io, kBadFile, "preview: " + reason);
  }
  const auto bytes = picture_bytes(io, picture);
  return bytes ? write_output(io, out, *bytes) : kBadFile;
}

}  // namespace kervo::msh
