/*
 * Runs the import command on PNG pictures and compares the .msh file it writes, its exit status
 * and its messages with exact expected text. The round trips export a known .msh file to PNG and
 * import the result, so a slip in either direction shows as a difference in bytes. Other pictures
 * are built pixel by pixel, to pin down the layout of the words and the refusals. Files go by
 * relative names, so the command and the direct file calls have to share one working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor.h"
#include "editor/msh_reader.h"
#include "platform/desktop/png.h"
#include "tests/keys.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using kervo::test::read_file;

class MshImport : public kervo::test::Sandbox {
 protected:
  // Paints through the editor's menus and grid and saves under the name (".msh" appended):
  // each cell of `picture` is B black, W white, R reversal, or . left transparent.
  void paint_and_save(const char* const (&picture)[16], const std::string& name) {
    const char kinds[] = "BWR";
    const int effect_item[] = {0, 1, 3};
    // One pass for each kind: its menu item is picked once, then the cells of that kind are
    // clicked. Items are 15 pixels apart, so effect item 3 is clicked at y = 48 + 45 = 93. A '.'
    // matches no kind and is never clicked, so it depends on the grid starting out transparent.
    for (int k = 0; k < 3; ++k) {
      host.click(60, 33).click(80, 48 + 15 * effect_item[k]);
      for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
          // The cells are 15 pixels apart as well: row 15, column 15 is clicked at (432, 382).
          if (picture[r][c] == kinds[k]) host.click(207 + 15 * c, 157 + 15 * r);
        }
      }
    }
    host.click(20, 33).click(40, 63).type(name).key(kervo::test::kEnter).click(280, 310);
    // The clicks and keys are queued first and the editor consumes them here, so the file can be
    // read only after this call.
    run_scripted(kervo_main);
    // The size follows from the layout with CR LF: 24 bytes for the declaration, eight rows of 34
    // and a blank line of 2 make 298.
    ASSERT_EQ(read_file(name + ".msh").size(), 298u);
  }

  static void write_png_file(const std::string& path, int w, int h,
                             const std::function<uint32_t(int x, int y)>& pixel) {
    Image img;
    img.width = w;
    img.height = h;
    // Rows go on the outside because argb is filled by push_back and holds the picture row by row
    // from the top left.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) img.argb.push_back(pixel(x, y));
    }
    ASSERT_TRUE(write_png(path, img));
  }
};

TEST_F(MshImport, TheArrowComesBackByteForByte) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  const Ran r = run_msh({"import", "arrow.png", "-o", "arrow.msh"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(read_file("arrow.msh"), read_file(arrow_path()));
}

TEST_F(MshImport, AnEditorFileOfAllFourKindsComesBackByteForByte) {
  const char* const picture[16] = {
      "BW.R............", "RRRRWWWWBBBB....", "................", "W..............B",
      "BWRBWRBWRBWRBWRB", "..R..R..R..R..R.", "B...............", "...............W",
      "WWWWWWWWWWWWWWWW", "BBBBBBBBBBBBBBBB", "RRRRRRRRRRRRRRRR", "R.R.R.R.R.R.R.R.",
      ".B.W.R.B.W.R.B.W", "................", "BBBBBBBB........", "RWB.............."};
  paint_and_save(picture, "mixed");
  const editor::ReadResult painted = editor::read_msh(read_file("mixed.msh"));
  ASSERT_TRUE(painted.shape);
  // Guards the round trip below: a missed menu click would leave a kind out, and the comparison
  // would still pass without having tried it.
  for (Pixel p : {Pixel::Black, Pixel::White, Pixel::Transparent, Pixel::Inverted}) {
    EXPECT_GT(painted.shape->count(p), 10) << "every kind was painted";
  }
  for (const char* colour : {"FF00FF", "123456"}) {
    // Without this, the file from the first colour could satisfy the comparison for the second.
    std::filesystem::remove("again.msh");
    ASSERT_EQ(run_msh({"export", "mixed.msh", "--format", "png", "-o", "mixed.png",
                       "--invert-colour", colour})
                  .status,
              0);
    // Both commands must be given the same colour, since in the PNG an inverted pixel is told from
    // the others by its colour alone.
    const Ran r = run_msh({"import", "mixed.png", "-o", "again.msh", "--invert-colour", colour});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file("again.msh"), read_file("mixed.msh")) << colour;
  }
}

TEST_F(MshImport, WritesTheEditorsLayoutWhateverTheSourceLooked) {
  write_png_file("dots.png", 16, 16, [](int x, int y) -> uint32_t {
    if (x == 0 && y == 0) return 0xFF000000;   // black
    if (x == 15 && y == 0) return 0xFFFFFFFF;  // white
    if (x == 0 && y == 15) return 0xFFFF00FF;  // inverted
    return 0x00123456;                         // transparent, whatever its colour
  });
  const Ran r = run_msh({"import", "dots.png", "-o", "dots.msh"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The first 16 words are the AND mask, the last 16 the XOR mask, with column 0 in bit 15. Black
  // clears its AND bit, white clears it and sets its XOR bit, inverted sets both, transparent sets
  // AND alone. So row 0, black at column 0 and white at column 15, gives 0x7ffe and 0x0001, and
  // row 15, inverted at column 0, gives 0xffff and 0x8000.
  EXPECT_EQ(read_file("dots.msh"),
            "unsigned int pontr[]={\r\n"
            "0x7ffe, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "0xffff, 0xffff, 0xffff, 0xffff, \r\n"
            "\r\n"
            "0x0001, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x0000, \r\n"
            "0x0000, 0x0000, 0x0000, 0x8000};\r\n");
}

TEST_F(MshImport, RefusesOtherPicturesNamingTheFirstBadPixel) {
  // Gives a picture that is black but for one pixel. The inner lambda copies its captures, as it
  // is called after this one has returned.
  auto only = [](int bx, int by, uint32_t bad) {
    return [=](int x, int y) { return x == bx && y == by ? bad : 0xFF000000u; };
  };
  // No pixel is at (-1, -1), so these two are black all over and their size is the one thing
  // wrong.
  write_png_file("tall.png", 16, 17, only(-1, -1, 0));
  write_png_file("narrow.png", 15, 16, only(-1, -1, 0));
  write_png_file("grey.png", 16, 16, only(3, 5, 0xFF808080));
  // Two bad pixels, (9, 0) and (9, 1): the message has to name the upper one.
  write_png_file("two-grey.png", 16, 16,
                 [](int x, int y) { return x == 9 && y <= 1 ? 0xFF808080u : 0xFF000000u; });
  write_png_file("half.png", 16, 16, only(0, 0, 0x80FFFFFF));
  write_png_file("magenta.png", 16, 16, only(15, 15, 0xFFFF00FF));
  write_file("text.png", "unsigned int pontr[]={};\n");
  const struct {
    std::string file;
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {"tall.png", {}, "tall.png: the picture is 16 x 17 pixels; a pointer is 16 x 16"},
      {"narrow.png", {}, "narrow.png: the picture is 15 x 16 pixels; a pointer is 16 x 16"},
      {"grey.png",
       {},
       "grey.png: pixel (3, 5) is 808080: only black 000000, white FFFFFF, fully transparent "
       "and the invert colour FF00FF make a pointer"},
      {"two-grey.png",
       {},
       "two-grey.png: pixel (9, 0) is 808080: only black 000000, white FFFFFF, fully "
       "transparent and the invert colour FF00FF make a pointer"},
      {"half.png",
       {},
       "half.png: pixel (0, 0) is FFFFFF at alpha 128: only black 000000, white FFFFFF, fully "
       "transparent and the invert colour FF00FF make a pointer"},
      {"magenta.png",
       {"--invert-colour", "00FF00"},
       "magenta.png: pixel (15, 15) is FF00FF: only black 000000, white FFFFFF, fully "
       "transparent and the invert colour 00FF00 make a pointer"},
      {"text.png", {}, "text.png: not a PNG, XBM, Xcursor or Windows cursor file"},
      {"none.png", {}, "none.png: cannot read: No such file or directory"},
  };
  // Stands in the output's place during each refusal, to show that a failed import leaves an
  // existing file as it was.
  write_file("out.msh", "older");
  for (const auto& c : cases) {
    std::vector<std::string> args = {"import", c.file, "-o", "out.msh"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = run_msh(args);
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, "kervo-msh: " + c.message + "\n");
    EXPECT_EQ(read_file("out.msh"), "older") << c.file;
  }
}

TEST_F(MshImport, AnUnwritableOutputIsReported) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  const Ran r = run_msh({"import", "arrow.png", "-o", "no/such/dir/arrow.msh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: no/such/dir/arrow.msh: cannot write: No such file or directory\n");
  // The failed run leaves nothing behind here; arrow.png is from the export above.
  EXPECT_EQ(files(), std::vector<std::string>{"arrow.png"});
}

}  // namespace
}  // namespace kervo::msh::test
