#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msh/console.h"
#include "platform/pc/host.h"

namespace kervo::msh {

// Runs a session on a window host: the desktop window for the program, a script in the tests.
using WindowSession = std::function<int(Host&)>;
using WithWindow = std::function<int(const WindowSession&)>;

// The commands, each given the arguments after its name; each returns the exit status.
int check_command(const std::vector<std::string>& args, Console& io);
int preview_command(const std::vector<std::string>& args, Console& io);
int try_command(const std::vector<std::string>& args, Console& io, const WithWindow& window);
int export_command(const std::vector<std::string>& args, Console& io);
int import_command(const std::vector<std::string>& args, Console& io);
// The format import_command tells the bytes to be in, as its messages name it ("PNG",
// "Xcursor", "Windows cursor", "XBM"), or nothing.
std::optional<std::string> import_format(std::string_view bytes);
int com_command(const std::vector<std::string>& args, Console& io);

// The whole tool, given the arguments after the program's name.
int run_tool(const std::vector<std::string>& args, Console& io, const WithWindow& window);

}  // namespace kervo::msh
