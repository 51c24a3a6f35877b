#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "editor/editor.h"
#include "host/web/page.h"
#include "platform/pc/machine.h"
#include "web/folders.h"

// The editor in the page. Its command line is the one file the page opens, if any, read as the
// desktop's kervo reads it: a broken file says so in one line and starts nothing.
int main(int argc, char** argv) {
  // Emscripten starts with a umask of 0777, which would leave saved files unreadable.
  ::umask(022);
  CommandLine line;
  in_folder(kOpenedFolder, [&] {
    line = read_command_line({argv + 1, argv + argc}, std::cout, std::cerr);
  });
  (void)::chdir(kSavedFolder);
  kervo::WebPage page;
  kervo::Machine pc(page);
  if (line.exit_status) page.end_process(pc, *line.exit_status);
  page.end_process(pc, line.opened ? kervo_open(*line.opened) : kervo_main());
}
