#include <gtest/gtest.h>

#include "tests/msh_support.h"

namespace kervo::msh::test {
namespace {

TEST(MshUsage, HelpGoesToStandardOutputWithStatusZero) {
  const struct {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"--help"}, "Usage: kervo-msh COMMAND [ARGUMENT]..."},
      {{"-h"}, "Usage: kervo-msh COMMAND [ARGUMENT]..."},
      {{"check", "--help"}, "Usage: kervo-msh check FILE.msh..."},
      {{"preview", "--help"},
       "Usage: kervo-msh preview FILE.msh -o OUT.png [--scale N] [--hotspot X,Y]"},
      {{"try", "-h"}, "Usage: kervo-msh try FILE.msh [--hotspot X,Y] [--palette vga|editor]"},
      {{"export", "--help"}, "Usage: kervo-msh export FILE.msh --format xbm|xcursor|png [-o OUT]"},
      {{"import", "x.png", "--help"},
       "Usage: kervo-msh import IN -o FILE.msh [--mask MASK.xbm] [--resize] [--threshold P]"},
      {{"com", "--help"}, "Usage: kervo-msh com FILE.msh [--hotspot X,Y] -o SHOW.COM"},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh(c.args);
    EXPECT_EQ(r.status, 0) << c.first_line;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first_line);
    EXPECT_EQ(r.err, "");
  }
}

TEST(MshUsage, ExportHelpSaysWhatBecomesOfInvertedPixels) {
  const std::string help = run_msh({"export", "--help"}).out;
  EXPECT_NE(help.find("inverted pixels become black"), std::string::npos);
  EXPECT_NE(help.find("inverted pixels become opaque in the\n           invert colour"),
            std::string::npos);
}

TEST(MshUsage, MistakesGetOneLineAndStatusTwoBeforeAnyFileIsRead) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no command given (see 'kervo-msh --help')"},
      {{"frob"}, "unknown command 'frob' (see 'kervo-msh --help')"},
      {{"check"}, "check: no file to check (see 'kervo-msh check --help')"},
      {{"check", "--frob", "a.msh"},
       "check: unknown option '--frob' (see 'kervo-msh check --help')"},
      {{"preview", "a.msh"},
       "preview: no output file given (-o OUT.png) (see 'kervo-msh preview --help')"},
      {{"preview", "a.msh", "-o"},
       "preview: option '-o' needs a value (see 'kervo-msh preview --help')"},
      {{"preview", "-o", "p.png"},
       "preview: no pointer file given (see 'kervo-msh preview --help')"},
      {{"preview", "a.msh", "b.msh", "-op.png"},
       "preview: one pointer file only, not 2 (see 'kervo-msh preview --help')"},
      {{"preview", "a.msh", "-o", "p.png", "--scale", "1"},
       "preview: --scale wants a whole number from 2 to 32, not '1' (see 'kervo-msh preview "
       "--help')"},
      {{"preview", "a.msh", "-o", "p.png", "--scale=8x"},
       "preview: --scale wants a whole number from 2 to 32, not '8x' (see 'kervo-msh preview "
       "--help')"},
      {{"preview", "a.msh", "-o", "p.png", "--hotspot", "16,0"},
       "preview: --hotspot wants X,Y, each from 0 to 15, not '16,0' (see 'kervo-msh preview "
       "--help')"},
      {{"try", "a.msh", "--hotspot", "3"},
       "try: --hotspot wants X,Y, each from 0 to 15, not '3' (see 'kervo-msh try --help')"},
      {{"try"}, "try: no pointer file given (see 'kervo-msh try --help')"},
      {{"try", "a.msh", "--palette", "ega"},
       "try: --palette wants vga or editor, not 'ega' (see 'kervo-msh try --help')"},
      {{"preview", "a.msh", "-o", "p.png", "--palette=VGA"},
       "preview: --palette wants vga or editor, not 'VGA' (see 'kervo-msh preview --help')"},
      {{"export", "a.msh", "-o", "x"},
       "export: no --format given (xbm, xcursor, png, c, nasm, masm, pascal or basic) (see "
       "'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "gif"},
       "export: unknown format 'gif' (xbm, xcursor, png, c, nasm, masm, pascal or basic) (see "
       "'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "NASM"},
       "export: unknown format 'NASM' (xbm, xcursor, png, c, nasm, masm, pascal or basic) (see "
       "'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "basic", "--invert-colour", "00ff00"},
       "export: --invert-colour does not apply to basic, which holds only the driver's words and "
       "the hot spot (see 'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "xcursor", "--name", "arrow"},
       "export: --name does not apply to xcursor, which has no table (see 'kervo-msh export "
       "--help')"},
      {{"export", "a.msh", "-o", "x", "--format", "xbm", "--hotspot", "1,1", "--hotspot", "2,2"},
       "export: option '--hotspot' is given twice (see 'kervo-msh export --help')"},
      {{"export", "a.msh", "b.msh", "-o", "x", "--format", "png"},
       "export: one pointer file only, not 2 (see 'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "-o", "y", "--format", "png"},
       "export: option '-o' is given twice (see 'kervo-msh export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "xbm", "--invert-colour", "00ff00"},
       "export: --invert-colour does not apply to xbm, which has two colours (see 'kervo-msh "
       "export --help')"},
      {{"export", "a.msh", "-o", "x", "--format", "png", "--hotspot", "1,1"},
       "export: --hotspot does not apply to png, which has no hot spot (see 'kervo-msh export "
       "--help')"},
      {{"export", "a.msh", "-o", "x", "--format", "png", "--invert-color", "red"},
       "export: --invert-colour wants RRGGBB in hexadecimal, not 'red' (see 'kervo-msh export "
       "--help')"},
      {{"import", "a.png", "-o", "a.msh", "--invert-colour", "FFFFFF"},
       "import: --invert-colour must differ from black and white (see 'kervo-msh import --help')"},
      {{"import", "a.png"},
       "import: no output file given (-o FILE.msh) (see 'kervo-msh import --help')"},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, "kervo-msh: " + c.message + "\n");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace kervo::msh::test
