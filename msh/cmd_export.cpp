#include "editor/shown_name.h"
#include "msh/command.h"
#include "msh/commands.h"
#include "msh/dos_source.h"
#include "msh/export_dos.h"
#include "msh/files.h"
#include "msh/load.h"
#include "msh/output_name.h"
#include "msh/rgba.h"
#include "msh/usage.h"
#include "msh/xbm.h"
#include "msh/xcursor.h"
#include "platform/desktop/safe_file.h"

namespace kervo::msh {

namespace {

constexpr const char* kFormats = " (xbm, xcursor, png, c, nasm, masm, pascal or basic)";

void note_inverted(Console& io, const std::string& file, const Shape& shape,
                   const std::string& how) {
  const int count = shape.count(Pixel::Inverted);
  if (count == 0) return;
  io.err << "kervo-msh: note: " << editor::shown_name(file) << " has " << count << " inverted pixel"
         << (count == 1 ? "" : "s") << "; " << how << '\n';
}

// On standard output, or another open file of the program, the pair goes one after the other,
// pointer then mask, named after the pointer file.
bool xbm_one_stream(const std::string& out) {
  return out == "-" || names_open_file(out);
}

// The pointer and its mask need a file each: a mask name that leads to the pointer's file (a
// link, a hard link) would leave only the mask in it.
int refuse_one_file_for_pair(Console& io, const std::string& out) {
  if (xbm_one_stream(out)) return kOk;
  const std::string mask = xbm_mask_path(out);
  if (!names_same_file(out, mask)) return kOk;
  return usage_error(io, "export",
                     "the mask " + editor::shown_name(mask) + " is the same file as the pointer " +
                         editor::shown_name(out) + "; the pair needs two files");
}

int export_xbm(Console& io, const std::string& file, const Shape& shape, HotSpot hot,
               const std::string& out) {
  const bool one_stream = xbm_one_stream(out);
  const std::string named = one_stream ? file : out;
  const std::string mask = xbm_mask_path(named);
  const XbmPair pair = xbm_pair(shape, hot, named, mask);
  note_inverted(io, file, shape, "XBM cannot invert the screen, so they are black");
  return write_outputs(io, {{out, pair.pointer}, {one_stream ? out : mask, pair.mask}});
}

int export_xcursor(Console& io, const std::string& file, const Shape& shape, HotSpot hot,
                   uint32_t invert, const std::string& out) {
  note_inverted(io, file, shape,
                "Xcursor cannot invert the screen, so they are opaque " + rgb_hex(invert));
  return write_output(io, out, xcursor_file(shape, hot, invert));
}

int export_png(Console& io, const Shape& shape, uint32_t invert, const std::string& out) {
  const auto bytes = picture_bytes(io, shape_to_rgba(shape, invert));
  return bytes ? write_output(io, out, *bytes) : kBadFile;
}

}  // namespace

int export_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a = command_args("export", args,
                              {{"--format", ""},
                               {"-o", "--output"},
                               {"--hotspot", "", false, true},
                               {"--name", ""},
                               {"--invert-colour", "--invert-color"}},
                              kExportUsage, io, &status);
  if (!a) return status;
  if (!a->has("--format")) {
    return usage_error(io, "export", std::string("no --format given") + kFormats);
  }
  const std::string& format = a->values.at("--format");
  const std::optional<DosLanguage> language = dos_language(format);
  if (format != "xbm" && format != "xcursor" && format != "png" && !language) {
    return usage_error(io, "export", "unknown format " + editor::shown_quoted(format) + kFormats);
  }
  // Without -o, the format's own name; none only without a pointer file, which is refused below
  // before anything is written.
  const std::string out =
      a->has("-o") ? a->values.at("-o") : default_output_name(format, a->operands).value_or("");
  if (language) {
    if (a->has("--invert-colour")) {
      return usage_error(io, "export",
                         "--invert-colour does not apply to " + format +
                             ", which holds only the driver's words and the hot spot");
    }
    const auto text = dos_export(*a, *language, io, &status);
    return text ? write_output(io, out, *text) : status;
  }
  if (a->has("--name")) {
    return usage_error(io, "export", "--name does not apply to " + format + ", which has no table");
  }
  if (a->all("--hotspot").size() > 1) {
    return usage_error(io, "export", "option '--hotspot' is given twice");
  }
  const auto file = single_operand("export", *a, "pointer file", io, &status);
  if (!file) return status;
  if (format == "xbm" && a->has("--invert-colour")) {
    return usage_error(io, "export",
                       "--invert-colour does not apply to xbm, which has two colours");
  }
  if (format == "png" && a->has("--hotspot")) {
    return usage_error(io, "export", "--hotspot does not apply to png, which has no hot spot");
  }
  const auto hot = hotspot_option("export", *a, io);
  if (!hot) return kBadUsage;
  const auto invert = invert_colour_option("export", *a, io);
  if (!invert) return kBadUsage;

  status = format == "xbm"
               ? refuse_one_file_for_pair(io, out)
               : refuse_terminal(io, out, format == "png" ? "a PNG" : "an Xcursor file");
  if (status != kOk) return status;
  const auto shape = load_shape(*file, io);
  if (!shape) return kBadFile;
  if (format == "xbm") return export_xbm(io, *file, *shape, *hot, out);
  if (format == "xcursor") return export_xcursor(io, *file, *shape, *hot, *invert, out);
  return export_png(io, *shape, *invert, out);
}

}  // namespace kervo::msh
