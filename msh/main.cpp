#include <iostream>
#include <string>
#include <vector>

#include "msh/commands.h"
#include "platform/host/sdl_window.h"

int main(int argc, char** argv) {
  kervo::msh::Console io{std::cout, std::cerr};
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kervo::msh::run_tool(args, io, [](const kervo::msh::WindowSession& session) {
    kervo::SdlWindow window;
    return session(window);
  });
}
