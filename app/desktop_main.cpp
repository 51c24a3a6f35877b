#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "editor/editor.h"
#include "host/sdl/window.h"
#include "platform/pc/machine.h"

int main(int argc, char** argv) {
  // The command line and the file come first: a mistake in either opens no window.
  const CommandLine line = read_command_line({argv + 1, argv + argc}, std::cout, std::cerr);
  if (line.exit_status) return *line.exit_status;
  kervo::SdlWindow window;
  kervo::Machine pc(window);
  return line.opened ? kervo_open(*line.opened) : kervo_main();
}
