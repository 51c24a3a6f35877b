#include "editor/msh_file.h"
#include "msh/command.h"
#include "msh/commands.h"
#include "msh/files.h"
#include "msh/msh_text.h"
#include "msh/png_header.h"
#include "msh/rgba.h"
#include "msh/usage.h"
#include "platform/dos.h"

namespace kervo::msh {

int import_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a =
      command_args("import", args, {{"-o", "--output"}, {"--invert-colour", "--invert-color"}},
                   kImportUsage, io, &status);
  if (!a) return status;
  const auto in = single_operand("import", *a, "PNG file", io, &status);
  if (!in) return status;
  if (!a->has("-o")) return usage_error(io, "import", "no output file given (-o FILE.msh)");
  const auto invert = invert_colour_option("import", *a, io);
  if (!invert) return kBadUsage;

  std::string bytes, reason;
  if (!read_bytes(*in, &bytes, &reason)) {
    return complain(io, kBadFile, *in + ": cannot read: " + reason);
  }
  const auto size = png_size(bytes);
  if (!size) return complain(io, kBadFile, *in + ": not a PNG file");
  if (size->width != 16 || size->height != 16) {
    return complain(io, kBadFile,
                    *in + ": the picture is " + std::to_string(size->width) + " x " +
                        std::to_string(size->height) + " pixels; a pointer is 16 x 16");
  }
  Image picture;
  if (!read_png(*in, &picture, &reason)) return complain(io, kBadFile, *in + ": " + reason);
  const FromRgba shape = rgba_to_shape(picture, *invert);
  if (!shape.shape) return complain(io, kBadFile, *in + ": " + shape.error);

  // The editor's bytes, CR LF line ends, replaced through a temporary file as the editor does.
  const std::string& out = a->values.at("-o");
  if (!write_bytes(out, dos_line_ends(msh_text(*shape.shape)), &reason)) {
    return complain(io, kBadFile, out + ": cannot write: " + reason);
  }
  return kOk;
}

}  // namespace kervo::msh
