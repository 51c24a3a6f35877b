#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pointer_shape.h"

// What the editor's command line asks for: to end at once with a status, what it had to say
// already written (--help, --version, a mistake, a file that cannot be opened), or to start,
// with the shape of the file named when one is.
struct CommandLine {
  std::optional<int> exit_status;
  std::optional<kervo::Shape> opened;
};

// Reads the arguments after the program's name: [FILE.msh], --help or -h, --version, and "--"
// before a file name that begins with '-'. The file is read here, before any window opens.
CommandLine read_command_line(const std::vector<std::string>& args, std::ostream& out,
                              std::ostream& err);
