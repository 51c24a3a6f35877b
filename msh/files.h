#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msh/console.h"
#include "platform/desktop/image.h"

namespace kervo::msh {

// What a command writes: "-" is standard output; any other name a file replaced through a
// temporary one, so that an older file survives any failure (see replace_file), or an open file
// of the program (/dev/stdout, /dev/fd/N) written where it stands.
struct Output {
  std::string path;
  std::string bytes;
};

// Writes every output; the files are all made ready before any is replaced, so that on a failure
// every older one stays. kOk, or a complaint "NAME: cannot write: reason" and kBadFile.
int write_outputs(Console& io, const std::vector<Output>& outputs);
int write_output(Console& io, const std::string& path, const std::string& bytes);

// The bytes of a PNG of the picture, or a complaint and nothing.
std::optional<std::string> picture_bytes(Console& io, const Image& picture);

// A binary format (what) is not written to a terminal, by whatever name (-, /dev/stdout,
// /dev/tty): for one, a complaint and kBadFile; kOk otherwise.
int refuse_terminal(Console& io, const std::string& path, const std::string& what);

// How a message names an output: "standard output" for "-".
std::string output_name(const std::string& path);

}  // namespace kervo::msh
