#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/msh_reader.h"
#include "platform/desktop/png.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using kervo::test::read_file;

// X11's own cursor bitmaps (Debian's xbitmaps) and cursor themes (xcursor-themes).
const std::string kBitmaps = "/usr/include/X11/bitmaps/";
const std::string kWhiteglass = "/usr/share/icons/whiteglass/cursors/";

using Picture = std::vector<std::string>;  // B black, W white, . transparent, R inverted

Picture picture_of(const Shape& s) {
  Picture p(16, std::string(16, '.'));
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const Pixel k = s.at(r, c);
      p[static_cast<size_t>(r)][static_cast<size_t>(c)] = k == Pixel::Black      ? 'B'
                                                          : k == Pixel::White    ? 'W'
                                                          : k == Pixel::Inverted ? 'R'
                                                                                 : '.';
    }
  }
  return p;
}

// The picture of a written pointer file, which must be the editor's own 298 bytes.
Picture saved_picture(const std::string& path) {
  const std::string bytes = read_file(path);
  EXPECT_EQ(bytes.size(), 298u) << path;
  const editor::ReadResult r = editor::read_msh(bytes);
  EXPECT_TRUE(r.shape) << path << ": " << r.error.message;
  return r.shape ? picture_of(*r.shape) : Picture{};
}

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// An Xcursor file of the given images, each premultiplied ARGB row by row.
struct XcursorImage {
  uint32_t width, height, x_hot, y_hot;
  std::vector<uint32_t> argb;
};
std::string xcursor(const std::vector<XcursorImage>& images) {
  std::string out = "Xcur";
  put32(out, 16);
  put32(out, 0x10000);
  put32(out, static_cast<uint32_t>(images.size()));
  uint32_t at = 16 + 12 * static_cast<uint32_t>(images.size());
  for (const XcursorImage& i : images) {
    put32(out, 0xFFFD0002u);
    put32(out, i.width);
    put32(out, at);
    at += 36 + 4 * i.width * i.height;
  }
  for (const XcursorImage& i : images) {
    for (uint32_t v : {36u, 0xFFFD0002u, i.width, 1u, i.width, i.height, i.x_hot, i.y_hot, 0u}) {
      put32(out, v);
    }
    for (uint32_t p : i.argb) put32(out, p);
  }
  return out;
}
XcursorImage filled(uint32_t w, uint32_t h, uint32_t argb) {
  return {w, h, 0, 0, std::vector<uint32_t>(w * h, argb)};
}

// A Windows cursor of one 1-bit image, its AND mask the screen mask and its XOR mask the
// cursor mask, palette entry 0 black and 1 white unless swapped.
struct CurImage {
  int width = 16, height = 16, bits = 1;
  uint32_t colour0 = 0x000000, colour1 = 0xFFFFFF;
};
std::string windows_cursor(const Shape& s, HotSpot hot, const CurImage& i = {}) {
  std::string out;
  put16(out, 0);
  put16(out, 2);
  put16(out, 1);
  out += static_cast<char>(i.width);
  out += static_cast<char>(i.height);
  out += '\0';
  out += '\0';
  put16(out, static_cast<uint32_t>(hot.x));
  put16(out, static_cast<uint32_t>(hot.y));
  put32(out, 40 + 8 + 128);
  put32(out, 22);
  for (uint32_t v : {40u, 16u, 32u}) put32(out, v);
  put16(out, 1);
  put16(out, static_cast<uint32_t>(i.bits));
  for (int k = 0; k < 6; ++k) put32(out, 0);
  put32(out, i.colour0);
  put32(out, i.colour1);
  const bool swapped = i.colour0 != 0;
  for (const auto* mask : {&s.cursor_mask, &s.screen_mask}) {
    for (int r = 15; r >= 0; --r) {
      uint16_t w = (*mask)[static_cast<size_t>(r)];
      if (swapped && mask == &s.cursor_mask) w = static_cast<uint16_t>(~w);
      out += static_cast<char>(w >> 8);
      out += static_cast<char>(w & 0xFF);
      out += std::string(2, '\0');
    }
  }
  return out;
}

class MshImportFormats : public kervo::test::Sandbox {
 protected:
  void SetUp() override {
    for (const std::string& f : {kBitmaps + "left_ptr", kWhiteglass + "left_ptr"}) {
      ASSERT_TRUE(std::filesystem::exists(f))
          << f << " is missing: scripts/setup.sh installs xbitmaps and xcursor-themes";
    }
  }
};

TEST_F(MshImportFormats, X11BitmapsWithTheirMasksFollowXsCursorRule) {
  const struct {
    std::string source, mask;
    Picture picture;
    std::string hot;
  } cases[] = {
      {"left_ptr",
       "left_ptrmsk",
       {"..WW............", "..WBW...........", "..WBBW..........", "..WBBBW.........",
        "..WBBBBW........", "..WBBBBBW.......", "..WBBBBBBW......", "..WBBBBBBBW.....",
        "..WBBBBBBBBW....", "..WBBBBBWWWW....", "..WBBWBBW.......", "..WBW.WBBW......",
        "..WW..WBBW......", ".......WBBW.....", ".......WBBW.....", "........WW......"},
       "3,1"},
      {"right_ptr",
       "right_ptrmsk",
       {"............WW..", "...........WBW..", "..........WBBW..", ".........WBBBW..",
        "........WBBBBW..", ".......WBBBBBW..", "......WBBBBBBW..", ".....WBBBBBBBW..",
        "....WBBBBBBBBW..", "....WWWWBBBBBW..", ".......WBBWBBW..", "......WBBW.WBW..",
        "......WBBW..WW..", ".....WBBW.......", ".....WBBW.......", "......WW........"},
       "12,1"},
      {"cntr_ptr",
       "cntr_ptrmsk",
       {"......WWWW......", "......WBBW......", ".....WWBBWW.....", ".....WBBBBW.....",
        "....WWBBBBWW....", "....WBBBBBBW....", "...WWBBBBBBWW...", "...WBBBBBBBBW...",
        "..WWBBBBBBBBWW..", "..WBBWWBBWWBBW..", "..WBWWWBBWWWBW..", "..WWW.WBBW.WWW..",
        "......WBBW......", "......WBBW......", "......WBBW......", "......WWWW......"},
       "7,1"},
      // Without a mask a set bit is black and the rest transparent.
      {"left_ptr",
       "",
       {"................", "...B............", "...BB...........", "...BBB..........",
        "...BBBB.........", "...BBBBB........", "...BBBBBB.......", "...BBBBBBB......",
        "...BBBBBBBB.....", "...BBBBB........", "...BB.BB........", "...B...BB.......",
        ".......BB.......", "........BB......", "........BB......", "................"},
       "3,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " " + c.mask);
    std::vector<std::string> args = {"import", kBitmaps + c.source, "-o", "out.msh"};
    if (!c.mask.empty()) args.insert(args.end(), {"--mask", kBitmaps + c.mask});
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kBitmaps + c.source + ": hot spot " + c.hot + " (give --hotspot " + c.hot +
                         " to preview, try and export)\n");
    EXPECT_EQ(saved_picture("out.msh"), c.picture);
  }
}

TEST_F(MshImportFormats, AHotSpotOutsideThePointerIsSaidSo) {
  std::string bits;
  for (int i = 0; i < 32; ++i) bits += "0x01, ";
  write_file("far.xbm",
             "#define far_width 16\n#define far_height 16\n#define far_x_hot 20\n"
             "#define far_y_hot 3\nstatic unsigned char far_bits[] = {" +
                 bits + "};\n");
  const Ran r = run_msh({"import", "far.xbm", "-o", "far.msh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "far.xbm: hot spot 20,3, outside the 16 x 16 pointer\n");
  EXPECT_EQ(saved_picture("far.msh"), Picture(16, "B.......B......."));
}

TEST_F(MshImportFormats, TheEditorsOwnXbmExportComesBack) {
  // Inverted pixels cannot be said in XBM: they come back black.
  ASSERT_EQ(
      run_msh({"export", arrow_path(), "--format", "xbm", "-o", "arrow.xbm", "--hotspot", "2,5"})
          .status,
      0);
  const Ran r = run_msh({"import", "arrow.xbm", "--mask", "arrow_mask.xbm", "-o", "arrow.msh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("hot spot 2,5"), std::string::npos) << r.out;
  Picture expected = picture_of(*editor::read_msh(read_file(arrow_path())).shape);
  for (std::string& row : expected) std::replace(row.begin(), row.end(), 'R', 'B');
  EXPECT_EQ(saved_picture("arrow.msh"), expected);
}

TEST_F(MshImportFormats, AThemesCursorTakesItsSixteenPixelImage) {
  // whiteglass's arrow is white glass of about three quarters opacity, its outline and shadow
  // fainter than half: only the glass is left, in white.
  const Ran r = run_msh({"import", kWhiteglass + "left_ptr", "-o", "out.msh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kWhiteglass + "left_ptr: hot spot 1,1 (give --hotspot 1,1 to preview, try and " +
                       "export)\n");
  EXPECT_EQ(
      saved_picture("out.msh"),
      (Picture{"................", "................", "..W.............", "..WW............",
               "..WWW...........", "..WWWW..........", "..WWWWW.........", "..WWWWWB........",
               "..WWWWB.........", "..WBWW..........", "....BWB.........", ".....WW.........",
               ".....BW.........", "................", "................", "................"}));
}

TEST_F(MshImportFormats, WithoutASixteenPixelImageTheSizesAreListedOrTheNextIsReduced) {
  const std::string hand = kWhiteglass + "hand2";
  Ran r = run_msh({"import", hand, "-o", "out.msh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: " + hand +
                       ": no 16 x 16 image; the file has 15 x 19, 24 x 28, 32 x 37, 49 x 56, 64 x "
                       "74 (--resize reduces the 24 x 28 one)\n");
  EXPECT_FALSE(std::filesystem::exists("out.msh"));
  r = run_msh({"import", hand, "-o", "out.msh", "--resize"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The 24 x 28 image's hot spot (7, 1) scaled by 16/28.
  EXPECT_EQ(r.out, hand + ": hot spot 4,0 (give --hotspot 4,0 to preview, try and export)\n");
  // A pointing hand, its glass white, its darker edges black.
  EXPECT_EQ(
      saved_picture("out.msh"),
      (Picture{"....B...........", "...BW...........", "...WWB..........", "...WWB..........",
               "...WWBBB........", ".WBBWWBBB.......", ".BWWWWWBW.......", ".BWWWWWWW.......",
               "..WWWWWWB.......", "..BWWWWWB.......", "...BBBBBB.......", "................",
               "................", "................", "................", "................"}));

  // Only smaller images: nothing to reduce.
  write_file("small.cursor", xcursor({filled(8, 8, 0xFF000000), filled(12, 12, 0xFF000000)}));
  r = run_msh({"import", "small.cursor", "-o", "out2.msh", "--resize"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kervo-msh: small.cursor: no 16 x 16 image; the file has 8 x 8, 12 x 12\n");
}

TEST_F(MshImportFormats, ReducingTakesTheNearestLargerImageAndAveragesItsPixels) {
  // 32 x 32 white with its left half black, and a 48 x 48 all black that must not be taken. The
  // 32 x 32 one has a column of half-grey pairs at x 14..15 that average to mid grey.
  XcursorImage two = filled(32, 32, 0xFFFFFFFF);
  two.x_hot = 31;
  two.y_hot = 6;
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 16; ++x) two.argb[y * 32 + x] = 0xFF000000;
    two.argb[y * 32 + 14] = 0xFFFFFFFF;  // pixel 7 of each row: one black, one white: grey
    two.argb[y * 32 + 30] = 0x00000000;  // pixel 15: one transparent, one white: half opaque
  }
  write_file("two.cursor", xcursor({filled(48, 48, 0xFF000000), two}));
  const Ran r = run_msh({"import", "two.cursor", "-o", "out.msh", "--resize"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "two.cursor: hot spot 15,3 (give --hotspot 15,3 to preview, try and export)\n");
  // Grey 128 of 255 is white at the cut of 50%; alpha 128 is at least half.
  EXPECT_EQ(saved_picture("out.msh"), Picture(16, "BBBBBBBWWWWWWWWW"));
}

TEST_F(MshImportFormats, OpacityAndBrightnessDecideEachPixel) {
  // One 16 x 16 image; each case puts its pixel at (0, 0) over a black rest.
  const struct {
    uint32_t argb;  // premultiplied
    std::vector<std::string> options;
    char expected;
  } cases[] = {
      {0x7FFFFFFF, {}, '.'},                      // alpha 127: under half
      {0x80808080, {}, 'W'},                      // alpha 128, white
      {0x80000000, {}, 'B'},                      // alpha 128, black
      {0xFF7F7F7F, {}, 'B'},                      // grey 127: under 50%
      {0xFF808080, {}, 'W'},                      // grey 128
      {0xFF808080, {"--threshold", "60"}, 'B'},   // the cut moved up
      {0xFF333333, {"--threshold", "20%"}, 'W'},  // and down: grey 51 is 20%
      {0xFF0000FF, {}, 'B'},                      // blue is dark
      {0xFFFFFF00, {}, 'W'},                      // yellow is bright
      {0xFFFFFFFF, {"--threshold", "100"}, 'W'},  // only white at 100%
      {0x00FFFFFF, {}, '.'},                      // nothing at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.argb << " " << testing::PrintToString(c.options));
    XcursorImage i = filled(16, 16, 0xFF000000);
    i.argb[0] = c.argb;
    write_file("one.cursor", xcursor({i}));
    std::vector<std::string> args = {"import", "one.cursor", "-o", "out.msh"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture p = saved_picture("out.msh");
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0][0], c.expected);
    EXPECT_EQ(p[0][1], 'B');
  }
}

TEST_F(MshImportFormats, AWindowsCursorsMasksAreTheDriversMasks) {
  const Shape mixed_shape = *editor::read_msh(kMixedMsh).shape;
  write_file("mixed.cur", windows_cursor(mixed_shape, {5, 9}));
  write_file("swapped.cur", windows_cursor(mixed_shape, {0, 15}, {16, 16, 1, 0xFFFFFF, 0x000000}));
  for (const auto& [file, hot] : {std::pair{"mixed.cur", "5,9"}, {"swapped.cur", "0,15"}}) {
    SCOPED_TRACE(file);
    std::filesystem::remove("out.msh");
    const Ran r = run_msh({"import", file, "-o", "out.msh"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(file) + ": hot spot " + hot + " (give --hotspot " + hot +
                         " to preview, try and export)\n");
    EXPECT_EQ(read_file("out.msh"), kMixedMsh) << "byte for byte the editor's file";
  }
}

TEST_F(MshImportFormats, BrokenOrUnsuitableFilesAreRefusedWithTheReason) {
  const Shape arrow = *editor::read_msh(read_file(arrow_path())).shape;
  write_file("big.cur", windows_cursor(arrow, {0, 0}, {32, 32}));
  write_file("colour.cur", windows_cursor(arrow, {0, 0}, {16, 16, 4}));
  write_file("red.cur", windows_cursor(arrow, {0, 0}, {16, 16, 1, 0x000000, 0xFF0000}));
  write_file("short.cur", windows_cursor(arrow, {0, 0}).substr(0, 150));
  write_file("short.cursor", xcursor({filled(16, 16, 0xFF000000)}).substr(0, 600));
  write_file("huge.cursor", xcursor({{0x7FFF, 0x7FFF, 0, 0, {}}}));
  write_file("empty.cursor", xcursor({}));
  write_file("wide.xbm",
             "#define wide_width 24\n#define wide_height 16\nstatic char wide_bits[] = {0};\n");
  write_file("few.xbm",
             "#define few_width 16\n#define few_height 16\nstatic char few_bits[] = {0x01,\n"
             "0x02};\n");
  write_file("word.xbm",
             "#define w_width 16\n#define w_height 16\nstatic char w_bits[] = {0x100};\n");
  write_file("text.png", "unsigned int pontr[]={};\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"big.cur"}, "big.cur: the cursor's image is 32 x 32; only a 16 x 16 image makes a pointer"},
      {{"colour.cur"},
       "colour.cur: the 16 x 16 image has 4 bits a pixel; only a 1-bit image maps onto a pointer"},
      {{"red.cur"}, "red.cur: palette entry 1 is neither black nor white"},
      {{"short.cur"}, "short.cur: not a Windows cursor: the 16 x 16 image ends past the file"},
      {{"short.cursor"}, "short.cursor: not an Xcursor file: a 16 x 16 image does not fit in it"},
      {{"huge.cursor"},
       "huge.cursor: not an Xcursor file: a 32767 x 32767 image does not fit in it"},
      {{"empty.cursor"}, "empty.cursor: the Xcursor file holds no image"},
      {{"wide.xbm"}, "wide.xbm: the bitmap is 24 x 16 pixels; a pointer is 16 x 16"},
      {{"few.xbm"}, "few.xbm: not an X bitmap: 2 values where a 16 x 16 bitmap has 32"},
      {{"word.xbm"}, "word.xbm: not an X bitmap: '0x100' is not a byte value"},
      {{kBitmaps + "left_ptr", "--mask", "nomask.xbm"},
       "nomask.xbm: cannot read: No such file or directory"},
      {{kBitmaps + "left_ptr", "--mask", "wide.xbm"},
       "wide.xbm: the bitmap is 24 x 16 pixels; a pointer is 16 x 16"},
      {{"text.png"}, "text.png: not a PNG, XBM, Xcursor or Windows cursor file"},
  };
  write_file("out.msh", "older");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = {"import", "-o", "out.msh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = run_msh(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kervo-msh: " + c.message + "\n");
    EXPECT_EQ(read_file("out.msh"), "older");
  }
}

TEST_F(MshImportFormats, TheFormatIsTheContentsNotTheName) {
  // A PNG named .xbm, an X bitmap named .png: each read as what it is.
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.xbm"}).status, 0);
  std::filesystem::copy_file(kBitmaps + "left_ptr", "pointer.png");
  Ran r = run_msh({"import", "arrow.xbm", "-o", "a.msh"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("a.msh"), read_file(arrow_path()));
  r = run_msh({"import", "pointer.png", "-o", "p.msh"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "pointer.png: hot spot 3,1 (give --hotspot 3,1 to preview, try and export)\n");

  // Options for another format are usage errors, before anything is written.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"arrow.xbm", "--mask", "m.xbm"}, "--mask is for XBM files, and arrow.xbm is a PNG file"},
      {{"pointer.png", "--resize"},
       "--resize is for Xcursor files, and pointer.png is an XBM file"},
      {{"pointer.png", "--invert-colour", "00FF00"},
       "--invert-colour is for PNG files, and pointer.png is an XBM file"},
      {{kWhiteglass + "left_ptr", "--threshold", "0"},
       "--threshold wants a percentage from 1 to 100, not '0'"},
      {{kWhiteglass + "left_ptr", "--resize=yes"}, "option '--resize' takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"import", "-o", "x.msh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    r = run_msh(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kervo-msh: import: " + c.message + " (see 'kervo-msh import --help')\n");
    EXPECT_FALSE(std::filesystem::exists("x.msh"));
  }
}

// Serves bytes through the FIFO at path: first to the first reader, later to any reader after,
// until it is destroyed. A program that reads its input once never sees the later bytes.
class Feeder {
 public:
  Feeder(const std::string& path, std::string first, std::string later)
      : old_pipe_(std::signal(SIGPIPE, SIG_IGN)),
        thread_([this, path, first, later] { serve(path, first, later); }) {}
  ~Feeder() {
    stop_ = true;
    thread_.join();
    std::signal(SIGPIPE, old_pipe_);
  }

 private:
  void serve(const std::string& path, const std::string& first, const std::string& later) {
    for (int served = 0; !stop_;) {
      // Without a reader yet the open fails at once; the feeder looks again shortly.
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      ::fcntl(fd, F_SETFL, 0);
      const std::string& bytes = served++ == 0 ? first : later;
      for (size_t put = 0; put < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n <= 0) break;
        put += static_cast<size_t>(n);
      }
      ::close(fd);
      // The reader sees the end and lets go before it could be served again.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  using Handler = void (*)(int);
  Handler old_pipe_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// Each format is read once, into memory, so that it comes through a FIFO, a pipe (as the shell's
// process substitution gives it, /dev/fd/N) and standard input as it does from a file.
TEST_F(MshImportFormats, EveryFormatComesThroughAFifoAPipeAndStandardInput) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  const struct {
    const char* name;
    std::string bytes;
  } formats[] = {
      {"PNG", read_file("arrow.png")},
      {"XBM", read_file(kBitmaps + "left_ptr")},
      {"Xcursor", read_file(kWhiteglass + "left_ptr")},
      {"Windows cursor", windows_cursor(*editor::read_msh(kMixedMsh).shape, {5, 9})},
  };
  ASSERT_EQ(::mkfifo("in.fifo", 0600), 0);
  for (const auto& f : formats) {
    write_file("source", f.bytes);
    ASSERT_EQ(run_msh({"import", "source", "-o", "want.msh"}).status, 0) << f.name;
    const std::string want = read_file("want.msh");
    {
      Feeder feeder("in.fifo", f.bytes, "");
      EXPECT_EQ(run_msh_apart([] {}, {"import", "in.fifo", "-o", "out.msh"}), 0) << f.name;
    }
    EXPECT_EQ(read_file("out.msh"), want) << f.name << " from a FIFO";
    for (const bool standard_input : {false, true}) {
      std::filesystem::remove("out.msh");
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      std::thread writer([&] {
        EXPECT_EQ(::write(ends[1], f.bytes.data(), f.bytes.size()),
                  static_cast<ssize_t>(f.bytes.size()));
        ::close(ends[1]);
      });
      const std::string in = standard_input ? "/dev/stdin" : "/dev/fd/" + std::to_string(ends[0]);
      const int status = run_msh_apart(
          [&] {
            ::close(ends[1]);
            if (standard_input) ::dup2(ends[0], STDIN_FILENO);
          },
          {"import", in, "-o", "out.msh"});
      writer.join();
      ::close(ends[0]);
      EXPECT_EQ(status, 0) << f.name << " from " << in;
      EXPECT_EQ(read_file("out.msh"), want) << f.name << " from " << in;
    }
  }
}

// What is checked is what is used: a picture whose file is swapped for one declaring a vast size
// after it was read is not read again, so neither the 1 MiB limit nor the size check is passed by.
TEST_F(MshImportFormats, AFileSwappedAfterItWasReadIsNotReadAgain) {
  ASSERT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "arrow.png"}).status, 0);
  ASSERT_EQ(run_msh({"import", "arrow.png", "-o", "want.msh"}).status, 0);
  const std::string good = read_file("arrow.png");
  // The IHDR chunk's width and height (bytes 16 to 23) made 1,000,000, its CRC made right.
  std::string vast = good;
  for (const size_t at : {size_t{16}, size_t{20}}) {
    const uint32_t million = 1000000;
    for (int i = 0; i < 4; ++i) vast[at + i] = static_cast<char>(million >> (24 - 8 * i));
  }
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(vast.data() + 12), 17);
  for (int i = 0; i < 4; ++i) vast[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  ASSERT_EQ(::mkfifo("in.png", 0600), 0);
  {
    Feeder feeder("in.png", good, vast);
    EXPECT_EQ(run_msh_apart([] {}, {"import", "in.png", "-o", "out.msh"}), 0);
  }
  EXPECT_EQ(read_file("out.msh"), read_file("want.msh"));
}

}  // namespace
}  // namespace kervo::msh::test
