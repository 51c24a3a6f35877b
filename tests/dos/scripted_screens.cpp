// Plays a script of keys and clicks on the editor over the scripted host, as tests/dos/
// kervo_com.sh plays the same script into KERVO.COM in DOSBox, and writes the screens that the
// script asks for, without the pointer, and the exit status. The files the editor writes go to
// the current directory.
// Usage: kervo_dos_screens [--full] SCRIPT OUTDIR [FILE.msh]
// Script lines: "key NAME" (alt+e, alt+f, alt+x, Down, Up, Return, Escape, Tab, F1, F2), "type
// TEXT", "click X Y", "rclick X Y", "shot NAME". OUTDIR gets NAME.png for each shot and status
// (the exit status, or "none" when the editor still runs when the script ends). With FILE.msh the
// editor starts as `kervo FILE.msh` does: a file it cannot open ends it with status 1. With
// --full the disk takes no byte: every write comes up short.
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/msh_file.h"
#include "editor/editor.h"
#include "host/scripted/scripted_host.h"
#include "platform/desktop/png.h"
#include "platform/pc/bios_keys.h"
#include "platform/pc/machine.h"
#include "platform/pc/screenshot.h"

namespace {

using kervo::Modifier;
using kervo::PcKey;

struct Key {
  PcKey key;
  Modifier mod;
};

const std::map<std::string, Key> kKeys = {
    {"alt+e", {kervo::scan::kE, Modifier::Alt}},
    {"alt+f", {kervo::scan::kF, Modifier::Alt}},
    {"alt+x", {kervo::scan::kX, Modifier::Alt}},
    {"Down", {{kervo::scan::kDown, true}, Modifier::None}},
    {"Up", {{kervo::scan::kUp, true}, Modifier::None}},
    {"Return", {kervo::scan::kEnter, Modifier::None}},
    {"Escape", {kervo::scan::kEsc, Modifier::None}},
    {"Tab", {kervo::scan::kTab, Modifier::None}},
    {"F1", {0x3B, Modifier::None}},
    {"F2", {0x3C, Modifier::None}},
};

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc > 1 && std::string(argv[1]) == "--full";
  if (full) {
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: kervo_dos_screens [--full] SCRIPT OUTDIR [FILE.msh]\n";
    return 2;
  }
  std::ifstream script(argv[1]);
  const std::string out = argv[2];
  kervo::ScriptedHost host;
  kervo::Machine pc(host);
  if (full) pc.files.faults.write_budget = 0;
  std::string line;
  int n = 0;
  while (std::getline(script, line)) {
    ++n;
    std::istringstream words(line);
    std::string what, arg;
    words >> what;
    if (what.empty() || what[0] == '#') continue;
    int x = 0, y = 0;
    if (what == "key" && words >> arg && kKeys.count(arg) != 0) {
      host.key(kKeys.at(arg).key, kKeys.at(arg).mod);
    } else if (what == "type" && words >> arg) {
      host.type(arg);
    } else if ((what == "click" || what == "rclick") && words >> x >> y) {
      host.click(x, y, what == "click" ? 1 : 2);
    } else if (what == "shot" && words >> arg) {
      host.check([out, arg](kervo::Machine& m) {
        kervo::write_png(out + "/" + arg + ".png", kervo::screenshot(m, false));
      });
    } else {
      std::cerr << argv[1] << ":" << n << ": cannot read \"" << line << "\"\n";
      return 2;
    }
  }
  std::optional<kervo::Shape> opened;
  if (argc == 4) {
    std::string message;
    opened = kervo::editor::open_shape(argv[3], &message);
    if (!opened) {
      std::cerr << "kervo: " << message << "\n";
      std::ofstream(out + "/status") << "1\n";
      return 0;
    }
  }
  const kervo::RunOutcome r =
      kervo::run_scripted([&opened] { return opened ? kervo_open(*opened) : kervo_main(); });
  std::ofstream(out + "/status") << (r.exited ? std::to_string(r.status) : "none") << "\n";
  return 0;
}
