#include "msh/editor_screen.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>

#include "editor/editor.h"
#include "host/scripted/scripted_host.h"
#include "platform/pc/machine.h"

namespace kervo::msh {

bool run_editor_to_start_screen(std::string* reason) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path home = fs::current_path(ec);
  if (ec) {
    *reason = "cannot tell the current directory: " + ec.message();
    return false;
  }
  std::string dir = (fs::temp_directory_path(ec) / "kervo-msh-XXXXXX").string();
  if (!ec && ::mkdtemp(dir.data()) == nullptr) ec.assign(errno, std::generic_category());
  if (ec) {
    *reason = "cannot make a private directory: " + ec.message();
    return false;
  }
  fs::current_path(dir, ec);
  if (!ec) {
    run_scripted(kervo_main);
    machine().files.remove_created();
    fs::current_path(home, ec);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  if (ec) *reason = "cannot run the editor in a private directory: " + ec.message();
  return !ec;
}

}  // namespace kervo::msh
