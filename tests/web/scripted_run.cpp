// What the desktop editor does with a script of the page test (tests/web/scripts/): the editor
// runs on the scripted host in OUTDIR, which then holds the files it saved and the screens the
// script asks for, as PNG pictures of the screen as shown. The page test does the same through
// the browser and compares. A script with a line "try ARGS" runs `kervo-msh try ARGS` in the
// current directory in place of the editor, its screens going to OUTDIR all the same.
// Usage: kervo_web_script SCRIPT OUTDIR
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/msh_file.h"
#include "editor/editor.h"
#include "host/scripted/scripted_host.h"
#include "msh/commands.h"
#include "platform/desktop/png.h"
#include "platform/pc/machine.h"
#include "platform/pc/screenshot.h"

namespace {

using kervo::Modifier;
using kervo::PcKey;

// The keys the scripts name, by X keysym name as the key table names them.
std::optional<PcKey> named_key(const std::string& name) {
  static const std::map<std::string, PcKey> keys = {
      {"Return", PcKey{0x1C}},    {"Escape", PcKey{0x01}},   {"Tab", PcKey{0x0F}},
      {"BackSpace", PcKey{0x0E}}, {"Up", PcKey{0x48, true}}, {"Down", PcKey{0x50, true}},
      {"KP_Insert", PcKey{0x52}}, {"KP_End", PcKey{0x4F}},   {"KP_Down", PcKey{0x50}},
      {"KP_Next", PcKey{0x51}},   {"KP_Left", PcKey{0x4B}},  {"KP_Begin", PcKey{0x4C}},
      {"KP_Right", PcKey{0x4D}},  {"KP_Home", PcKey{0x47}},  {"KP_Up", PcKey{0x48}},
      {"KP_Prior", PcKey{0x49}},
  };
  if (auto k = keys.find(name); k != keys.end()) return k->second;
  if (name.size() == 1) {
    if (auto k = kervo::bios_key_for_char(static_cast<unsigned char>(name[0])))
      return PcKey{k->scan};
  }
  return std::nullopt;
}

bool fail(const std::string& message) {
  std::fprintf(stderr, "kervo_web_script: %s\n", message.c_str());
  return false;
}

// "alt+f", "shift+Down", "alt+KP_End+KP_Insert": the modifier held while the keys are tapped.
bool add_keys(kervo::ScriptedHost& host, const std::string& spec) {
  Modifier mod = Modifier::None;
  std::istringstream parts(spec);
  std::vector<PcKey> keys;
  for (std::string part; std::getline(parts, part, '+');) {
    if (part == "shift") {
      mod = Modifier::Shift;
    } else if (part == "ctrl") {
      mod = Modifier::Ctrl;
    } else if (part == "alt") {
      mod = Modifier::Alt;
    } else if (auto k = named_key(part)) {
      keys.push_back(*k);
    } else {
      return fail("no key named " + part);
    }
  }
  for (const PcKey& k : keys) host.key(k, mod);
  if (mod == Modifier::Alt) host.alt_released();
  return true;
}

// What a script runs: the editor, on the file opened if any, or kervo-msh with these arguments.
struct Program {
  std::optional<std::string> opened;
  std::vector<std::string> msh;
};

bool read_script(const std::string& path, const std::filesystem::path& outdir,
                 kervo::ScriptedHost& host, Program* program) {
  std::ifstream in(path);
  if (!in) return fail("cannot read " + path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    int x = 0, y = 0, mask = 1;
    std::string arg;
    if (verb == "open" && words >> arg) {
      program->opened = arg;
    } else if (verb == "try") {
      program->msh = {verb};
      while (words >> arg) program->msh.push_back(arg);
    } else if (verb == "click" && words >> x >> y) {
      words >> mask;
      host.click(x, y, mask);
    } else if (verb == "move" && words >> x >> y) {
      host.move(x, y);
    } else if (verb == "type") {
      host.type(line.substr(line.find("type ") + 5));
    } else if (verb == "key" && words >> arg) {
      if (!add_keys(host, arg)) return false;
    } else if (verb == "screen" && words >> arg) {
      host.check([shot = (outdir / arg).string()](kervo::Machine& m) {
        kervo::write_png(shot, kervo::screenshot(m));
      });
    } else {
      return fail(path + ": cannot read the line '" + line + "'");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fail("usage: kervo_web_script SCRIPT OUTDIR");
    return 2;
  }
  kervo::ScriptedHost host;
  kervo::Machine pc(host);
  Program program;
  if (!read_script(argv[1], std::filesystem::absolute(argv[2]), host, &program)) return 2;
  kervo::msh::Console io{std::cout, std::cerr};
  const auto in_window = [&](const kervo::msh::WindowSession& session) { return session(host); };
  std::optional<kervo::Shape> shape;
  if (program.msh.empty()) {
    if (program.opened) {
      std::string message;
      shape = kervo::editor::open_shape(*program.opened, &message);
      if (!shape) {
        fail(message);
        return 1;
      }
    }
    if (::chdir(argv[2]) != 0) {
      fail(std::string("cannot enter ") + argv[2]);
      return 1;
    }
  }
  const kervo::RunOutcome run = kervo::run_scripted([&] {
    if (!program.msh.empty()) return kervo::msh::run_tool(program.msh, io, in_window);
    return shape ? kervo_open(*shape) : kervo_main();
  });
  std::printf("%s %d\n", run.exited ? "exited" : "running", run.status);
  return 0;
}
