#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor/export.h"
#include "editor/msh_reader.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshCom = kervo::test::Sandbox;
using kervo::test::read_file;

// SHOW.COM assembled afresh from its source with the hot spot and the words given to NASM.
std::string assembled(const Shape& shape, HotSpot hot) {
  std::string words;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "," + std::string.
  for (uint16_t w : shape.words()) {
    if (!words.empty()) words += ',';
    words += std::to_string(w);
  }
  const std::string command = std::string(KERVO_NASM) + " -f bin -DHOT_X=" + std::to_string(hot.x) +
                              " -DHOT_Y=" + std::to_string(hot.y) + " -DPOINTER=" + words +
                              " -o want.com " + KERVO_SOURCE_DIR + "/msh/show.asm";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return read_file("want.com");
}

// What the tool writes is, byte for byte, the program's source assembled for that pointer.
TEST_F(MshCom, IsTheSourceAssembledWithThePointer) {
  write_file("mixed.msh", kMixedMsh);
  Shape distinct;
  for (int i = 0; i < 16; ++i) {
    distinct.screen_mask[static_cast<size_t>(i)] = static_cast<uint16_t>(0x1357 * (i + 1));
    distinct.cursor_mask[static_cast<size_t>(i)] = static_cast<uint16_t>(0xfedc ^ 0x0f1e * i);
  }
  write_file("distinct.msh", cursortext(distinct));
  const struct {
    std::string file;
    std::vector<std::string> hotspot;
    HotSpot hot;
  } cases[] = {
      {arrow_path(), {}, {0, 0}},
      {"mixed.msh", {"--hotspot", "8,8"}, {8, 8}},
      {"distinct.msh", {"--hotspot=15,3"}, {15, 3}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"com", c.file, "-o", "SHOW.COM"};
    args.insert(args.end(), c.hotspot.begin(), c.hotspot.end());
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const auto shape = editor::read_msh(read_file(c.file)).shape;
    ASSERT_TRUE(shape) << c.file;
    const std::string com = read_file("SHOW.COM");
    EXPECT_EQ(com, assembled(*shape, c.hot))
        << c.file << ": is msh/show.com msh/show.asm assembled? The show_com target makes it anew";
    EXPECT_LT(com.size(), 1024u) << "a small program";
  }
}

TEST_F(MshCom, MistakesWriteNothing) {
  write_file("broken.msh", "unsigned int pontr[]={0x7fff};\r\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"com", arrow_path()},
       2,
       "kervo-msh: com: no output file given (-o SHOW.COM) (see 'kervo-msh com --help')\n"},
      {{"com", arrow_path(), "-o", "SHOW.COM", "--hotspot", "0,16"},
       2,
       "kervo-msh: com: --hotspot wants X,Y, each from 0 to 15, not '0,16' (see 'kervo-msh com "
       "--help')\n"},
      {{"com", arrow_path(), "-o", "SHOW.COM", "--invert-colour", "00ff00"},
       2,
       "kervo-msh: com: unknown option '--invert-colour' (see 'kervo-msh com --help')\n"},
      {{"com", "-o", "SHOW.COM"},
       2,
       "kervo-msh: com: no pointer file given (see 'kervo-msh com --help')\n"},
      {{"com", "broken.msh", "-o", "SHOW.COM"}, 1, ""},
      {{"com", arrow_path(), "-o", "no/such/dir/SHOW.COM"}, 1, ""},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    if (c.err.empty()) {
      EXPECT_NE(r.err, "") << c.args.back();
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files(), (std::vector<std::string>{"broken.msh"})) << c.args.back();
  }
}

}  // namespace
}  // namespace kervo::msh::test
