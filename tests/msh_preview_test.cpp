/*
 * Runs the preview command on one pointer holding all four kinds of pixel and checks the picture
 * it writes, pixel by pixel. Positions come from the layout functions in msh/preview_layout.h, so
 * moving a tile there moves the checks with it. Expected colours come from mixed(), which gives
 * the kind of a pointer pixel, and shows(), which puts that kind over a background colour. A table
 * of literal colours backs these up, and the remaining tests cover the hot spot mark, the editor's
 * screen and the failures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/editor.h"
#include "msh/preview_layout.h"
#include "platform/desktop/png.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using preview::Point;

class MshPreview : public kervo::test::Sandbox {
 protected:
  // Returns the decoded picture. The checks are EXPECTs because googletest's ASSERT macros need a
  // function returning void, so a test goes on after a failure here. The picture is always p.png:
  // a test that calls this again removes the old one first, or a run that wrote nothing would be
  // judged by the picture before it.
  Image preview(const std::vector<std::string>& options) {
    write_file("mixed.msh", kMixedMsh);
    std::vector<std::string> args = {"preview", "mixed.msh", "-o", "p.png"};
    args.insert(args.end(), options.begin(), options.end());
    const Ran r = run_msh(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Image img;
    EXPECT_TRUE(read_png("p.png", &img));
    return img;
  }
  // The point must lie inside the picture: nothing checks it, and an x past the right edge would
  // read from the next row.
  static uint32_t at(const Image& img, Point p) {
    return img.argb[static_cast<size_t>(p.y * img.width + p.x)];
  }
};

TEST_F(MshPreview, EachKindOfPixelOverEachColourAtFullSize) {
  for (const PaletteCase& palette : palettes()) {
    std::filesystem::remove("p.png");
    const Image img = preview(palette.option);
    // No --scale is given, so these sizes also fix the default scale at 8.
    ASSERT_EQ(img.width, preview::width(8));
    ASSERT_EQ(img.height, preview::height(8));
    for (int c = 0; c < 16; ++c) {
      const Point tile = preview::colour_tile(c), p = preview::pointer_at(tile);
      // The tile's own corner lies outside the pointer, so it shows the plain background colour.
      EXPECT_EQ(at(img, tile), palette.colours[c]) << "the tile around the pointer, colour " << c;
      for (int r = 0; r < 16; ++r) {
        for (int col = 0; col < 16; ++col) {
          ASSERT_EQ(at(img, {p.x + col, p.y + r}), shows(mixed(r, col), c, palette.colours))
              << "colour " << c << ", pointer pixel (" << col << ", " << r << ")";
        }
      }
    }
  }
}

// Literal colours, so that a mistake shared by shows() and the program cannot pass unseen.
// Inverting flips all four bits of the colour number: 1 becomes 14, 4 becomes 11, 9 becomes 6 and
// 12 becomes 3.
TEST_F(MshPreview, SomeColoursByHand) {
  const struct {
    std::string palette;
    int colour, row, column;
    uint32_t argb;
  } cases[] = {
      {"editor", 1, 0, 0, 0xFF000000},   // black over blue
      {"editor", 1, 0, 5, 0xFFFFFFFF},   // white over blue
      {"editor", 1, 0, 9, 0xFF0000AA},   // transparent over blue
      {"editor", 1, 0, 13, 0xFFB2B2B2},  // inverted over blue: 14, the toolkit's grey
      {"editor", 3, 0, 9, 0xFFFFA28E},   // transparent over the toolkit's salmon
      {"editor", 4, 9, 1, 0xFFEFEFEF},   // inverted over the toolkit's red: 11
      {"editor", 9, 15, 2, 0xFFAA5500},  // inverted over light blue: brown
      {"editor", 15, 3, 14, 0xFF000000}, {"editor", 0, 12, 0, 0xFFFFFFFF},
      {"vga", 3, 0, 9, 0xFF00AAAA},    // transparent over cyan, (0, 170, 170)
      {"vga", 1, 0, 13, 0xFFFFFF55},   // inverted over blue: yellow
      {"vga", 4, 9, 1, 0xFF55FFFF},    // inverted over red: light cyan
      {"vga", 8, 0, 9, 0xFF555555},    // transparent over dark grey
      {"vga", 12, 0, 12, 0xFF00AAAA},  // inverted over light red: cyan
      {"vga", 14, 8, 12, 0xFF000000},  // black over yellow
  };
  for (const auto& c : cases) {
    std::filesystem::remove("p.png");
    const Image img = preview({"--palette", c.palette});
    const Point p = preview::pointer_at(preview::colour_tile(c.colour));
    EXPECT_EQ(at(img, {p.x + c.column, p.y + c.row}), c.argb)
        << c.palette << ", colour " << c.colour << " (" << c.column << ", " << c.row << ")";
  }
}

TEST_F(MshPreview, EnlargesOverStripesOfAll16WithTheHotSpotOutlined) {
  const int scale = 4;
  // The option takes column then row, while enlarged_pixel() takes row then column: 9,3 is row 3,
  // column 9.
  const Image img = preview({"--scale", "4", "--hotspot", "9,3"});
  ASSERT_EQ(img.width, preview::width(scale));
  ASSERT_EQ(img.height, preview::height(scale));
  const Point view = preview::enlarged_stripes();
  // Pointer column c lies over the stripe of colour c.
  for (int r = 0; r < 16; ++r) {
    for (int col = 0; col < 16; ++col) {
      const Point b = preview::enlarged_pixel(view, scale, r, col);
      const bool hot = r == 3 && col == 9;
      for (int y = 0; y < scale; ++y) {
        for (int x = 0; x < scale; ++x) {
          // The mark is a frame one picture pixel wide. At scale 4 it covers 12 of the block's 16
          // pixels and leaves the middle 2 x 2 showing the pointer.
          const bool edge = x == 0 || y == 0 || x == scale - 1 || y == scale - 1;
          const uint32_t want =
              hot && edge ? preview::kHotSpotMark : shows(mixed(r, col), col, kVga);
          ASSERT_EQ(at(img, {b.x + x, b.y + y}), want)
              << "pointer pixel (" << col << ", " << r << ") at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(at(img, preview::enlarged_pixel(view, scale, 3, 9)), preview::kHotSpotMark);
  // The hot spot pixel's middle: transparent over the stripe of colour 9.
  const Point hot = preview::enlarged_pixel(view, scale, 3, 9);
  // One step in from the corner is already past the frame.
  EXPECT_EQ(at(img, {hot.x + 1, hot.y + 1}), 0xFF5555FFu);
}

TEST_F(MshPreview, TheHotSpotPlacesTheMarkNotThePointer) {
  const Image corner = preview({"--hotspot", "0,0"});
  std::filesystem::remove("p.png");
  const Image moved = preview({"--hotspot", "15,15"});
  const Point p = preview::pointer_at(preview::colour_tile(7));
  // The pointer stands at the same place for both hot spots; column 5, row 1 is compared as a
  // sample.
  EXPECT_EQ(at(corner, {p.x + 5, p.y + 1}), at(moved, {p.x + 5, p.y + 1}));
  const Point view = preview::enlarged_stripes();
  EXPECT_EQ(at(corner, preview::enlarged_pixel(view, 8, 0, 0)), preview::kHotSpotMark);
  // Pointer pixel (0, 0) is black, so with the mark gone its block shows colour 0.
  EXPECT_EQ(at(moved, preview::enlarged_pixel(view, 8, 0, 0)), kVga[0]);
  EXPECT_EQ(at(moved, preview::enlarged_pixel(view, 8, 15, 15)), preview::kHotSpotMark);
}

TEST_F(MshPreview, OverTheEditorsOwnStartScreen) {
  // The editor's screen as the editor itself draws it, on this test's machine.
  run_scripted(kervo_main);
  const Point tile = preview::editor_tile(), p = preview::editor_pointer();
  for (const PaletteCase& palette : palettes()) {
    std::filesystem::remove("p.png");
    const Image img = preview(palette.option);
    for (int y = 0; y < preview::kEditorHeight; ++y) {
      for (int x = 0; x < preview::kEditorWidth; ++x) {
        const int value = m.screen.get(x, y);
        // The pixel's place within the pointer. Outside 0 to 15 either way the pointer does not
        // cover it, and mixed() is then not called.
        const int r = y - preview::kEditorPointer.y, col = x - preview::kEditorPointer.x;
        const bool under = r >= 0 && r < 16 && col >= 0 && col < 16;
        ASSERT_EQ(at(img, {tile.x + x, tile.y + y}),
                  under ? shows(mixed(r, col), value, palette.colours) : palette.colours[value])
            << x << "," << y;
      }
    }
  }
  // Row 8 lies on the title bar's last row, row 10 on the menu bar.
  const Image img = preview({"--palette", "editor"});
  // Literal colours again, at two rows where the pointer crosses from one part of the screen to
  // another.
  EXPECT_EQ(at(img, {p.x + 5, p.y + 8}), 0xFF0000AAu) << "transparent over the title bar";
  EXPECT_EQ(at(img, {p.x + 1, p.y + 8}), 0xFFB2B2B2u) << "inverted over the title bar";
  EXPECT_EQ(at(img, {p.x + 5, p.y + 10}), 0xFFCFCFCFu) << "transparent over the menu bar";
  EXPECT_EQ(at(img, {p.x + 1, p.y + 10}), 0xFFAAAAAAu) << "inverted over the menu bar";
  // The arguments are scale 8, row 8, column 5. Adding 3 both ways samples the inside of the 8 x 8
  // block, clear of its border.
  const Point big = preview::enlarged_pixel(preview::enlarged_editor(8), 8, 8, 5);
  EXPECT_EQ(at(img, {big.x + 3, big.y + 3}), 0xFF0000AAu) << "the same, enlarged";
}

TEST_F(MshPreview, LeavesNoFilesBehindButThePicture) {
  preview({});
  // mixed.msh is the input that the fixture wrote, so the picture is the one file the command
  // adds.
  EXPECT_EQ(files(), (std::vector<std::string>{"mixed.msh", "p.png"}));
}

TEST_F(MshPreview, ABrokenFileGivesNoPicture) {
  write_file("bad.msh", "{1, 2};");
  const Ran r = run_msh({"preview", "bad.msh", "-o", "p.png"});
  EXPECT_EQ(r.status, 1);
  // Column 6 is the closing brace, where the count is found to be short. The missing declaration
  // is not reported, since a bare list is accepted.
  EXPECT_EQ(r.err, "kervo-msh: bad.msh:1:6: only 2 words: a pointer has 32\n");
  EXPECT_FALSE(std::filesystem::exists("p.png"));
}

TEST_F(MshPreview, AnUnwritablePictureIsReported) {
  // Written by hand because preview() expects the run to succeed.
  write_file("mixed.msh", kMixedMsh);
  const Ran r = run_msh({"preview", "mixed.msh", "-o", "missing/p.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: missing/p.png: cannot write: No such file or directory\n");
}

}  // namespace
}  // namespace kervo::msh::test
