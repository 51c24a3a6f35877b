// Outside text in messages: an option's value, a command or an option that is not known, the files
// of two tables that clash, a word read from a file. Text with control characters or bytes that
// are not UTF-8 is quoted as ls quotes file names, so that it cannot work on the terminal and a
// message stays one line; anything else is shown as before.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using FaultsText = kervo::test::Sandbox;

// An escape sequence that would turn the terminal red, and a byte that begins no UTF-8 character.
const std::string kSly = "a\033[31mb\377";
const std::string kShown = "'a'$'\\033''[31mb'$'\\377'";

std::string usage(const std::string& command, const std::string& message) {
  return "kervo-msh: " + command + ": " + message + " (see 'kervo-msh " + command + " --help')\n";
}

TEST_F(FaultsText, HostileTextInEveryMessageIsQuoted) {
  write_file("a.msh", kervo::test::read_file(arrow_path()));
  write_file("b.msh", kervo::test::read_file(arrow_path()));
  write_file("name.xbm", "#define \033 x\n");
  write_file("bits.xbm",
             "#define p_width 16\n#define p_height 16\nstatic char p_bits[] = { \377 };\n");
  const std::string a = "a.msh";
  const std::string c_tables = "(xbm, xcursor, png, c, nasm, masm, pascal or basic)";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{kSly}, "kervo-msh: unknown command " + kShown + " (see 'kervo-msh --help')\n"},
      {{"check", "--" + kSly, a}, usage("check", "unknown option '--a'$'\\033''[31mb'$'\\377'")},
      {{"check", "--" + kSly + "=1", a},
       usage("check", "unknown option '--a'$'\\033''[31mb'$'\\377'")},
      {{"check", "-\033x", a}, usage("check", "unknown option '-'$'\\033'")},
      {{"preview", a, "-o", "p.png", "--scale", kSly},
       usage("preview", "--scale wants a whole number from 2 to 32, not " + kShown)},
      {{"preview", a, "-o", "p.png", "--hotspot", kSly},
       usage("preview", "--hotspot wants X,Y, each from 0 to 15, not " + kShown)},
      {{"try", a, "--palette", kSly}, usage("try", "--palette wants vga or editor, not " + kShown)},
      {{"export", a, "-o", "x", "--format", kSly},
       usage("export", "unknown format " + kShown + " " + c_tables)},
      {{"export", a, "-o", "x", "--format", "png", "--invert-colour", kSly},
       usage("export", "--invert-colour wants RRGGBB in hexadecimal, not " + kShown)},
      {{"import", "a.png", "-o", "a.msh", "--threshold", kSly},
       usage("import", "--threshold wants a percentage from 1 to 100, not " + kShown)},
      {{"export", a, "-o", "x", "--format", "c", "--name", kSly},
       usage("export", "--name " + kShown +
                           ": a table's name is a letter, then letters, digits or '_', at most "
                           "31 characters")},
      {{"export", a, "-o", "x", "--format", "c", "--hotspot", kSly},
       usage("export", "--hotspot wants X,Y, each from 0 to 15, or NAME=X,Y, not " + kShown)},
      {{"export", a, "b.msh", "-o", "x", "--format", "c", "--hotspot", kSly},
       usage("export", "--hotspot " + kShown +
                           ": with several files, give NAME=X,Y, the name of a table first")},
      {{"export", a, "b.msh", "-o", "x", "--format", "c", "--hotspot", kSly + "=1,1"},
       usage("export", "--hotspot 'a'$'\\033''[31mb'$'\\377''=1,1': no table is named " + kShown +
                           " (the tables: a, b)")},
      {{"export", "x\033.msh", "x\n.msh", "-o", "x", "--format", "c"},
       usage("export", "'x'$'\\033''.msh' and 'x'$'\\n''.msh' both give the table name 'x_'")},
      {{"import", "name.xbm", "-o", "out.msh"},
       "kervo-msh: name.xbm: not an X bitmap: the value of ''$'\\033' is not a number\n"},
      {{"import", "bits.xbm", "-o", "out.msh"},
       "kervo-msh: bits.xbm: not an X bitmap: ''$'\\377' is not a byte value\n"},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh(c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(r.status, 0) << c.err;
    EXPECT_EQ(r.out, "");
  }

  // The editor's own command line: a file name that begins with '-' is an unknown option.
  std::ostringstream out, err;
  const CommandLine line = read_command_line({"-" + kSly}, out, err);
  EXPECT_EQ(line.exit_status, 2);
  EXPECT_EQ(err.str(),
            "kervo: unknown option '-a'$'\\033''[31mb'$'\\377'\nUsage: kervo [FILE.msh]\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kervo::msh::test
