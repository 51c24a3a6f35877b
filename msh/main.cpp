#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "msh/commands.h"
#ifdef KERVO_WITH_WINDOW
#include "host/sdl/window.h"
#endif

namespace {

// Binary output is refused on a terminal.
kervo::msh::Console io{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};

// kervo-msh try runs its session in the desktop window; a build without SDL2 has none.
int in_window(const kervo::msh::WindowSession& session) {
#ifdef KERVO_WITH_WINDOW
  kervo::SdlWindow window;
  return session(window);
#else
  (void)session;
  return kervo::msh::complain(io, kervo::msh::kBadFile,
                              "cannot open a window: this kervo-msh was built without one");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  return kervo::msh::run_tool({argv + 1, argv + argc}, io, in_window);
}
