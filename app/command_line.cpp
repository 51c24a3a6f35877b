#include "app/command_line.h"

#include "app/msh_file.h"
#include "editor/arguments.h"

namespace {

constexpr int kBadFile = 1;

struct Streams {
  std::ostream& out;
  std::ostream& err;
};

void say(void* to, const char* text, bool error) {
  Streams& s = *static_cast<Streams*>(to);
  (error ? s.err : s.out) << text;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, std::ostream& out,
                              std::ostream& err) {
  std::vector<const char*> words;
  for (const std::string& a : args) words.push_back(a.c_str());
  Streams streams{out, err};
  const Arguments a = read_arguments(static_cast<int>(words.size()), words.data(), say, &streams);
  CommandLine line;
  if (a.exit_status >= 0) {
    line.exit_status = a.exit_status;
    return line;
  }
  if (a.file == nullptr) return line;
  std::string message;
  line.opened = kervo::editor::open_shape(a.file, &message);
  if (!line.opened) {
    err << "kervo: " << message << '\n';
    line.exit_status = kBadFile;
  }
  return line;
}
