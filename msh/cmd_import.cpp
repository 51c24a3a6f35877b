#include "app/msh_file.h"
#include "editor/export.h"
#include "editor/shown_name.h"
#include "msh/command.h"
#include "msh/commands.h"
#include "msh/cur_reader.h"
#include "msh/files.h"
#include "msh/png_header.h"
#include "msh/rgba.h"
#include "msh/usage.h"
#include "msh/xbm_reader.h"
#include "msh/xcursor_reader.h"
#include "platform/desktop/line_ends.h"

namespace kervo::msh {

namespace {

struct Format {
  const char* name;
  const char* a_name;
  bool (*is)(std::string_view bytes);
};
// In the order they are told apart: PNG and the two cursor formats by their first bytes, XBM,
// which is text, last.
const Format kFormats[] = {
    {"PNG", "a PNG", [](std::string_view b) { return png_size(b).has_value(); }},
    {"Xcursor", "an Xcursor", looks_like_xcursor},
    {"Windows cursor", "a Windows cursor", looks_like_cur},
    {"XBM", "an XBM", looks_like_xbm},
};

// The format the bytes are in, or nothing.
const Format* format_of(std::string_view bytes) {
  for (const Format& f : kFormats) {
    if (f.is(bytes)) return &f;
  }
  return nullptr;
}

// An option that only one format takes.
struct Only {
  const char* option;
  const Format* format;
};

Imported import_png(const std::string& bytes, uint32_t invert) {
  const auto size = png_size(bytes);
  if (size->width != 16 || size->height != 16) {
    return import_error("the picture is " + std::to_string(size->width) + " x " +
                        std::to_string(size->height) + " pixels; a pointer is 16 x 16");
  }
  Image picture;
  std::string reason;
  // The bytes that were checked, never the file again: it may be a pipe, or have changed.
  if (!read_png_bytes(bytes, &picture, &reason)) return import_error(reason);
  const FromRgba shape = rgba_to_shape(picture, invert);
  return Imported{shape.shape, std::nullopt, shape.error};
}

Imported import_xbm(const std::string& bytes, const Args& a, Console& io) {
  std::string error;
  const auto source = read_xbm(bytes, &error);
  if (!source) return import_error(error);
  if (!a.has("--mask")) return xbm_pointer(*source, nullptr);
  const std::string& path = a.values.at("--mask");
  std::string mask_bytes, reason;
  if (!editor::read_bytes(path, &mask_bytes, &reason)) {
    complain(io, kBadFile, editor::shown_name(path) + ": cannot read: " + reason);
    return import_error("");
  }
  const auto mask = read_xbm(mask_bytes, &error);
  if (!mask) {
    complain(io, kBadFile, editor::shown_name(path) + ": " + error);
    return import_error("");
  }
  return xbm_pointer(*source, &*mask);
}

}  // namespace

std::optional<std::string> import_format(std::string_view bytes) {
  const Format* format = format_of(bytes);
  if (format == nullptr) return std::nullopt;
  return format->name;
}

int import_command(const std::vector<std::string>& args, Console& io) {
  int status = kOk;
  const auto a = command_args("import", args,
                              {{"-o", "--output"},
                               {"--invert-colour", "--invert-color"},
                               {"--mask", ""},
                               {"--resize", "", true},
                               {"--threshold", ""}},
                              kImportUsage, io, &status);
  if (!a) return status;
  const auto in = single_operand("import", *a, "file to import", io, &status);
  if (!in) return status;
  if (!a->has("-o")) return usage_error(io, "import", "no output file given (-o FILE.msh)");
  const auto invert = invert_colour_option("import", *a, io);
  if (!invert) return kBadUsage;
  XcursorChoice choice;
  choice.resize = a->has("--resize");
  if (a->has("--threshold")) {
    const std::string& text = a->values.at("--threshold");
    const auto t = parse_percent(text);
    if (!t)
      return usage_error(
          io, "import",
          "--threshold wants a percentage from 1 to 100, not " + editor::shown_quoted(text));
    choice.threshold = *t;
  }

  const std::string shown = editor::shown_name(*in);
  std::string bytes, reason;
  if (!editor::read_bytes(*in, &bytes, &reason)) {
    return complain(io, kBadFile, shown + ": cannot read: " + reason);
  }
  // What the file is comes from its bytes, never from its name.
  const Format* format = format_of(bytes);
  if (format == nullptr) {
    return complain(io, kBadFile, shown + ": not a PNG, XBM, Xcursor or Windows cursor file");
  }
  for (const Only& o : {Only{"--invert-colour", &kFormats[0]}, Only{"--mask", &kFormats[3]},
                        Only{"--resize", &kFormats[1]}, Only{"--threshold", &kFormats[1]}}) {
    if (a->has(o.option) && format != o.format) {
      return usage_error(io, "import",
                         std::string(o.option) + " is for " + o.format->name + " files, and " +
                             shown + " is " + format->a_name + " file");
    }
  }
  const Imported got = format == &kFormats[0]   ? import_png(bytes, *invert)
                       : format == &kFormats[1] ? read_xcursor(bytes, choice)
                       : format == &kFormats[2] ? read_cur(bytes)
                                                : import_xbm(bytes, *a, io);
  if (!got.shape) {
    // An empty error: the mask's own complaint has been made.
    return got.error.empty() ? kBadFile : complain(io, kBadFile, shown + ": " + got.error);
  }

  // The editor's bytes, CR LF line ends, replaced through a temporary file as the editor does.
  const std::string& out = a->values.at("-o");
  status = write_output(io, out, dos_line_ends(cursortext(*got.shape)));
  if (status != kOk) return status;
  // The saved file has no hot spot: say where the source had it, beside the file on standard
  // output when that holds the file.
  if (got.hot) {
    std::ostream& report = out == "-" ? io.err : io.out;
    const std::string h = std::to_string(got.hot->x) + "," + std::to_string(got.hot->y);
    if (got.hot->x < 16 && got.hot->y < 16) {
      report << shown << ": hot spot " << h << " (give --hotspot " << h
             << " to preview, try and export)\n";
    } else {
      report << shown << ": hot spot " << h << ", outside the 16 x 16 pointer\n";
    }
  }
  return kOk;
}

}  // namespace kervo::msh
