// -o - writes to standard output what -o FILE writes to the file, for every command and format;
// what a terminal cannot show is refused there.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshStdout = kervo::test::Sandbox;
using kervo::test::read_file;

struct Command {
  std::vector<std::string> args;   // without the output, which the test adds
  std::string out;                 // the file output
  std::vector<std::string> files;  // what it writes, in the order standard output takes them
  bool binary;
};

std::vector<Command> commands() {
  const std::string arrow = arrow_path();
  std::vector<Command> r = {
      {{"export", arrow, "--format", "xbm", "--hotspot", "1,2"},
       "arrow.xbm",
       {"arrow.xbm", "arrow_mask.xbm"},
       false},
      {{"export", arrow, "--format", "xcursor", "--hotspot", "1,2"}, "out", {"out"}, true},
      {{"export", arrow, "--format", "png"}, "out", {"out"}, true},
      {{"preview", arrow}, "out", {"out"}, true},
      {{"com", arrow}, "out", {"out"}, true},
      {{"import", "arrow.png"}, "out", {"out"}, false},
      {{"import", "arrow.cursor"}, "out", {"out"}, false},
  };
  for (const char* f : {"c", "nasm", "masm", "pascal", "basic"}) {
    r.push_back({{"export", arrow, "--format", f}, "out", {"out"}, false});
  }
  return r;
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += a + " ";
  return s;
}

TEST_F(MshStdout, StandardOutputGetsTheFilesBytes) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "xcursor", "--hotspot", "3,4", "-o",
                     "arrow.cursor"})
                .status,
            0);
  for (const Command& run : commands()) {
    std::vector<std::string> to_file = run.args, to_out = run.args;
    to_file.insert(to_file.end(), {"-o", run.out});
    to_out.insert(to_out.end(), {"-o", "-"});
    const Ran file = run_msh(to_file);
    ASSERT_EQ(file.status, 0) << joined(to_file) << file.err;
    std::string want;
    for (const std::string& f : run.files) want += read_file(f);
    const Ran out = run_msh(to_out);
    EXPECT_EQ(out.status, 0) << joined(to_out) << out.err;
    EXPECT_TRUE(out.out == want) << joined(to_out) << " wrote " << out.out.size() << " bytes, not "
                                 << want.size();
    // A report beside the file goes to standard error, out of the file's way.
    EXPECT_EQ(out.err, file.err + file.out) << joined(to_out);
  }
  EXPECT_EQ(run_msh({"import", "arrow.cursor", "-o", "-"}).err,
            "arrow.cursor: hot spot 3,4 (give --hotspot 3,4 to preview, try and export)\n");
}

// A terminal shows text formats as they are and refuses binary ones, writing nothing.
TEST_F(MshStdout, ATerminalRefusesBinaryOutput) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "xcursor", "-o", "arrow.cursor"}).status,
            0);
  for (const Command& run : commands()) {
    std::vector<std::string> args = run.args;
    args.insert(args.end(), {"-o", "-"});
    std::ostringstream out, err;
    Console io{out, err, true};
    const int status = run_tool(args, io, no_window);
    EXPECT_EQ(status, run.binary ? 1 : 0) << joined(args);
    EXPECT_EQ(out.str().empty(), run.binary) << joined(args);
    if (run.binary) {
      EXPECT_TRUE(err.str().starts_with("kervo-msh: will not write ")) << err.str();
      EXPECT_TRUE(err.str().ends_with(
          " to a terminal; redirect standard output to a file or a pipe, or give -o FILE\n"))
          << err.str();
    }
  }
}

}  // namespace
}  // namespace kervo::msh::test
