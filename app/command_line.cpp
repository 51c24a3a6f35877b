/*
 * Turns the arguments into an exit status or a start: the reader speaks through a callback to one
 * of two streams, and only when it returns a negative status is a named file opened.
 */
#include "app/command_line.h"

#include "app/msh_file.h"
#include "editor/arguments.h"
#include "platform/desktop/flushed.h"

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

// The help and the version end the program well only when standard output took them all.
int output_taken(std::ostream& out, std::ostream& err, int status) {
  std::string reason;
  // A nonzero status returns without a flush, so a failed write cannot replace it.
  if (status != 0 || kervo::flushed(out, &reason)) return status;
  err << "kervo: standard output: cannot write: " << reason << '\n';
  return kBadFile;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args, std::ostream& out,
                              std::ostream& err) {
  std::vector<const char*> words;
  // These pointers borrow the strings in args, which must outlive their use.
  for (const std::string& a : args) words.push_back(a.c_str());
  Streams streams{out, err};
  const Arguments a = read_arguments(static_cast<int>(words.size()), words.data(), say, &streams);
  CommandLine line;
  if (a.exit_status >= 0) {
    line.exit_status = output_taken(out, err, a.exit_status);
    return line;
  }
  // Both members stay empty: start without a shape.
  if (a.file == nullptr) return line;
  std::string message;
  line.opened = kervo::editor::open_shape(a.file, &message);
  if (!line.opened) {
    err << "kervo: " << message << '\n';
    line.exit_status = kBadFile;
  }
  return line;
}
