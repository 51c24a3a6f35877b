#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/msh_file.h"
#include "msh/commands.h"
#include "msh/output_name.h"
#include "msh/table_name.h"
#include "msh/try_screen.h"
#include "web/folders.h"
#include "web/try_view.h"

// What the page asks of the module besides the editor: kervo-msh's own commands for the pointers
// in the page's folders, and the desktop editor's reading of a file to open. Each runs to the
// end at once (none waits), so the page may call it while the editor waits for input.

namespace {

std::string result;
TryView try_view;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The status, a line feed, what the command wrote on standard output, a record separator (1Eh),
// what it wrote on standard error.
const char* report(int status, const std::ostringstream& out, const std::ostringstream& err) {
  result = std::to_string(status) + '\n' + out.str() + '\x1e' + err.str();
  return result.c_str();
}

}  // namespace

extern "C" {

// kervo-msh check, export or com with the arguments given one a line, run in folder; the
// exports go where -o names them.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_msh(const char* folder, const char* args) {
  std::ostringstream out, err;
  kervo::msh::Console io{out, err};
  std::vector<std::string> a = lines(args);
  int status = kervo::msh::kBadUsage;
  in_folder(folder, [&] {
    if (a.empty()) return;
    const std::string command = a.front();
    a.erase(a.begin());
    if (command == "check") status = kervo::msh::check_command(a, io);
    if (command == "export") status = kervo::msh::export_command(a, io);
    if (command == "com") status = kervo::msh::com_command(a, io);
  });
  return report(status, out, err);
}

// The format kervo-msh import tells the file in the folder of exports to be in ("PNG",
// "Xcursor", "Windows cursor", "XBM"), so that the page gives the import only that format's
// options; nothing for none of them, or a file it cannot read.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_import_format(const char* in) {
  std::string bytes, reason;
  result.clear();
  in_folder(kExportsFolder, [&] {
    if (kervo::editor::read_bytes(in, &bytes, &reason)) {
      result = kervo::msh::import_format(bytes).value_or("");
    }
  });
  return result.c_str();
}

// kervo-msh import, in the folder of exports, of the file there with the options given one a
// line, to NAME.msh beside it, named after the file as kervo-msh export names its files. The
// status, a line feed, NAME.msh, a line feed, then standard output and error as for
// kervo_web_msh.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_import(const char* in, const char* options) {
  std::ostringstream out, err;
  kervo::msh::Console io{out, err};
  const std::string name = kervo::msh::file_stem(in) + ".msh";
  std::vector<std::string> a = lines(options);
  // The file's name is an operand whatever it starts with.
  a.insert(a.end(), {"-o", name, "--", in});
  int status = kervo::msh::kBadUsage;
  in_folder(kExportsFolder, [&] { status = kervo::msh::import_command(a, io); });
  report(status, out, err);
  result.insert(result.find('\n') + 1, name + '\n');
  return result.c_str();
}

// For kervo-msh export of the files given one a line to the format: the name it writes without
// -o, then each file's table name when several go into one include, one a line; or nothing for
// an unknown format.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_export_names(const char* format, const char* files) {
  const std::vector<std::string> f = lines(files);
  const auto name = kervo::msh::default_output_name(format, f);
  result = name.value_or("");
  const bool basic = std::string(format) == "basic";
  if (name && f.size() > 1) {
    for (const std::string& file : f) result += '\n' + kervo::msh::table_name_of_file(file, basic);
  }
  return result.c_str();
}

// Whether `kervo NAME` would start, for a file in the folder of opened files: 0, or the status
// with its one line on standard error.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_open_check(const char* name) {
  std::ostringstream out, err;
  int status = 0;
  in_folder(kOpenedFolder, [&] {
    status = read_command_line({"--", name}, out, err).exit_status.value_or(0);
  });
  return report(status, out, err);
}

// The try view's test screen as kervo-msh try draws it for the arguments given one a line, run in
// folder; nothing to show after a complaint.
EMSCRIPTEN_KEEPALIVE const char* kervo_web_try(const char* folder, const char* args) {
  std::ostringstream out, err;
  kervo::msh::Console io{out, err};
  int status = kervo::msh::kBadUsage;
  try_view.clear();
  in_folder(folder, [&] {
    if (const auto trial = kervo::msh::read_trial(lines(args), io, &status)) try_view.draw(*trial);
  });
  return report(status, out, err);
}

// The user's mouse at (x, y) over the try view.
EMSCRIPTEN_KEEPALIVE void kervo_web_try_mouse(int x, int y) {
  try_view.show(x, y);
}

}  // extern "C"
