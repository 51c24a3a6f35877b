#include "msh/files.h"

#include <cerrno>

#include "editor/shown_name.h"
#include "platform/desktop/flushed.h"
#include "platform/desktop/png.h"
#include "platform/desktop/safe_file.h"

namespace kervo::msh {

std::string output_name(const std::string& path) {
  return path == "-" ? "standard output" : path;
}

int write_outputs(Console& io, const std::vector<Output>& outputs) {
  // What the command has already said comes before what goes to an open file of the program.
  io.out.flush();
  std::vector<FileToReplace> files;
  for (const Output& o : outputs) {
    if (o.path == "-") continue;
    files.push_back({o.path, [&o](const std::string& temp, std::string* why) {
                       return write_to(temp, o.bytes, why);
                     }});
  }
  size_t failed = 0;
  std::string reason;
  if (!replace_files(files, &failed, &reason)) {
    return complain(io, kBadFile,
                    editor::shown_name(files[failed].path) + ": cannot write: " + reason);
  }
  for (const Output& o : outputs) {
    if (o.path != "-") continue;
    errno = 0;
    io.out.write(o.bytes.data(), static_cast<std::streamsize>(o.bytes.size()));
    if (!flushed(io.out, &reason))
      return complain(io, kBadFile, "standard output: cannot write: " + reason);
  }
  return kOk;
}

int write_output(Console& io, const std::string& path, const std::string& bytes) {
  return write_outputs(io, {{path, bytes}});
}

std::optional<std::string> picture_bytes(Console& io, const Image& picture) {
  std::string bytes, reason;
  if (png_bytes(picture, &bytes, &reason)) return bytes;
  complain(io, kBadFile, "cannot make the PNG: " + reason);
  return std::nullopt;
}

int refuse_terminal(Console& io, const std::string& path, const std::string& what) {
  if (!(path == "-" ? io.out_is_terminal : reaches_terminal(path))) return kOk;
  return complain(
      io, kBadFile,
      "will not write " + what +
          " to a terminal; redirect standard output to a file or a pipe, or give -o FILE");
}

}  // namespace kervo::msh
