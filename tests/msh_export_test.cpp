#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "platform/desktop/png.h"
#include "tests/fallocate_hook.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

using MshExport = kervo::test::Sandbox;
using kervo::test::read_file;

// docs/arrow.msh as the editor painted it (docs_test.cpp): B black, W white, . transparent,
// R inverted. Its XBM rows below are worked out by hand from these.
//   "B...............", "BB..............", "BWB.........RR..", "BWWB........RR..",
//   "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
//   "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
//   "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........"

TEST_F(MshExport, XbmPairOfTheEditorsArrow) {
  const Ran r =
      run_msh({"export", arrow_path(), "--format", "xbm", "-o", "arrow.xbm", "--hotspot", "1,2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kervo-msh: note: " + arrow_path() +
                       " has 4 inverted pixels; XBM cannot invert the screen, so they are black\n");
  EXPECT_EQ(read_file("arrow.xbm"),
            "#define arrow_width 16\n"
            "#define arrow_height 16\n"
            "#define arrow_x_hot 1\n"
            "#define arrow_y_hot 2\n"
            "static unsigned char arrow_bits[] = {\n"
            "   0x01, 0x00,\n   0x03, 0x00,\n   0x05, 0x30,\n   0x09, 0x30,\n"
            "   0x11, 0x00,\n   0x21, 0x00,\n   0x41, 0x00,\n   0x81, 0x00,\n"
            "   0x01, 0x01,\n   0xc1, 0x03,\n   0x49, 0x00,\n   0x95, 0x00,\n"
            "   0x93, 0x00,\n   0x21, 0x01,\n   0x20, 0x01,\n   0xc0, 0x00};\n");
  EXPECT_EQ(read_file("arrow_mask.xbm"),
            "#define arrow_mask_width 16\n"
            "#define arrow_mask_height 16\n"
            "static unsigned char arrow_mask_bits[] = {\n"
            "   0x01, 0x00,\n   0x03, 0x00,\n   0x07, 0x30,\n   0x0f, 0x30,\n"
            "   0x1f, 0x00,\n   0x3f, 0x00,\n   0x7f, 0x00,\n   0xff, 0x00,\n"
            "   0xff, 0x01,\n   0xff, 0x03,\n   0x7f, 0x00,\n   0xf7, 0x00,\n"
            "   0xf3, 0x00,\n   0xe1, 0x01,\n   0xe0, 0x01,\n   0xc0, 0x00};\n");
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

TEST_F(MshExport, XbmMaskNamesAndCNames) {
  std::filesystem::create_directory("sub.d");
  const struct {
    std::string out, mask, name, mask_name;
  } cases[] = {
      {"arrow.xbm", "arrow_mask.xbm", "arrow", "arrow_mask"},
      {"arrow", "arrow-mask", "arrow", "arrow_mask"},
      {"sub.d/hand", "sub.d/hand-mask", "hand", "hand_mask"},
      {"sub.d/my cursor.v2.xbm", "sub.d/my cursor.v2_mask.xbm", "my_cursor_v2",
       "my_cursor_v2_mask"},
      {"9lives.xbm", "9lives_mask.xbm", "_9lives", "_9lives_mask"},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh({"export", arrow_path(), "--format", "xbm", "-o", c.out});
    ASSERT_EQ(r.status, 0) << c.out << ": " << r.err;
    EXPECT_EQ(first_line(read_file(c.out)), "#define " + c.name + "_width 16") << c.out;
    EXPECT_EQ(first_line(read_file(c.mask)), "#define " + c.mask_name + "_width 16") << c.mask;
  }
}

uint32_t word_at(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return v;
}

TEST_F(MshExport, XcursorOfTheEditorsArrow) {
  const Ran r = run_msh(
      {"export", arrow_path(), "--format", "xcursor", "-o", "arrow.cursor", "--hotspot", "3,4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "kervo-msh: note: " + arrow_path() +
                       " has 4 inverted pixels; Xcursor cannot invert the screen, so they are "
                       "opaque FF00FF\n");
  const std::string x = read_file("arrow.cursor");
  ASSERT_EQ(x.size(), 16u + 12u + 36u + 16u * 16u * 4u);
  EXPECT_EQ(x.substr(0, 4), "Xcur");
  const struct {
    size_t offset;
    uint32_t value;
    const char* field;
  } fields[] = {
      {4, 16, "file header size"},
      {8, 0x10000, "file version"},
      {12, 1, "table entries"},
      {16, 0xFFFD0002, "entry type: image"},
      {20, 16, "entry nominal size"},
      {24, 28, "entry position"},
      {28, 36, "chunk header size"},
      {32, 0xFFFD0002, "chunk type"},
      {36, 16, "chunk nominal size"},
      {40, 1, "chunk version"},
      {44, 16, "width"},
      {48, 16, "height"},
      {52, 3, "hot spot x"},
      {56, 4, "hot spot y"},
      {60, 0, "delay"},
  };
  for (const auto& f : fields) EXPECT_EQ(word_at(x, f.offset), f.value) << f.field;
  auto pixel = [&](int col, int row) { return word_at(x, 64 + 4 * (16 * row + col)); };
  EXPECT_EQ(pixel(0, 0), 0xFF000000u) << "black";
  EXPECT_EQ(pixel(1, 2), 0xFFFFFFFFu) << "white";
  EXPECT_EQ(pixel(1, 0), 0u) << "transparent";
  EXPECT_EQ(pixel(12, 2), 0xFFFF00FFu) << "inverted";
  EXPECT_EQ(pixel(7, 15), 0xFF000000u);
}

TEST_F(MshExport, XcursorTakesTheInvertColour) {
  const Ran r = run_msh({"export", arrow_path(), "--format", "xcursor", "-o", "a.cursor",
                         "--invert-colour", "#80ff00"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("opaque 80FF00"), std::string::npos) << r.err;
  EXPECT_EQ(word_at(read_file("a.cursor"), 64 + 4 * (16 * 3 + 13)), 0xFF80FF00u);
}

TEST_F(MshExport, PngHasTheFourKindsOfPixel) {
  write_file("mixed.msh", kMixedMsh);
  const struct {
    std::vector<std::string> options;
    uint32_t inverted;
  } cases[] = {{{}, 0xFFFF00FF}, {{"--invert-colour", "00ff80"}, 0xFF00FF80}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export", "mixed.msh", "--format", "png", "-o", "m.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Ran r = run_msh(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "PNG shows inverted pixels as they are: no note";
    Image img;
    ASSERT_TRUE(read_png("m.png", &img));
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 16);
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 16; ++col) {
        const uint32_t want[] = {0xFF000000, 0xFFFFFFFF, 0, c.inverted};
        ASSERT_EQ(img.argb[static_cast<size_t>(row * 16 + col)],
                  want[static_cast<int>(mixed(row, col))])
            << col << "," << row;
      }
    }
  }
}

TEST_F(MshExport, NoNoteWithoutInvertedPixels) {
  // Columns 0-1 black, 2-3 white, the rest transparent.
  std::string plain = "{";
  for (int i = 0; i < 16; ++i) plain += "0x0fff, ";
  for (int i = 0; i < 16; ++i) plain += "0x3000, ";
  write_file("plain.msh", plain + "};");
  for (const char* format : {"xbm", "xcursor"}) {
    const Ran r = run_msh({"export", "plain.msh", "--format", format, "-o", "out"});
    EXPECT_EQ(r.status, 0) << format << ": " << r.err;
    EXPECT_EQ(r.err, "") << format;
  }
}

TEST_F(MshExport, ABrokenFileWritesNothing) {
  write_file("bad.msh", "unsigned int pontr[]={0x10000};");
  for (const char* format : {"xbm", "xcursor", "png"}) {
    const Ran r = run_msh({"export", "bad.msh", "--format", format, "-o", "out"});
    EXPECT_EQ(r.status, 1) << format;
    EXPECT_EQ(r.err, "kervo-msh: bad.msh:1:23: '0x10000' is over 0xffff, the largest word\n");
  }
  EXPECT_EQ(files(), std::vector<std::string>{"bad.msh"});
}

TEST_F(MshExport, AFailedWriteLeavesAnOlderFileAsItWas) {
  write_file("old.png", "older");
  std::filesystem::create_directory("dir");
  const struct {
    std::string format, out, reason;
  } cases[] = {
      {"png", "missing/a.png", "No such file or directory"},
      {"xcursor", "dir", "Is a directory"},
      {"xbm", "dir/", "Is a directory"},
  };
  for (const auto& c : cases) {
    const Ran r = run_msh({"export", arrow_path(), "--format", c.format, "-o", c.out});
    EXPECT_EQ(r.status, 1) << c.out;
    EXPECT_NE(r.err.find("kervo-msh: " + c.out + ": cannot write: " + c.reason + "\n"),
              std::string::npos)
        << r.err;
  }
  EXPECT_EQ(read_file("old.png"), "older");
  EXPECT_EQ(files(), (std::vector<std::string>{"dir", "old.png"})) << "no temporary file left";
  EXPECT_TRUE(std::filesystem::is_empty("dir"));
}

TEST_F(MshExport, ReplacesAnOlderFile) {
  write_file("a.png", "older");
  EXPECT_EQ(run_msh({"export", arrow_path(), "--format", "png", "-o", "a.png"}).status, 0);
  Image img;
  EXPECT_TRUE(read_png("a.png", &img));
  EXPECT_EQ(files(), std::vector<std::string>{"a.png"});
}

namespace fs = std::filesystem;

// A mask name that leads to the pointer's own file, by a symbolic link (there or dangling, through
// a linked folder) or a hard link, would leave only the mask in it: refused as bad usage before
// anything is written.
TEST_F(MshExport, AMaskThatIsThePointersFileIsRefused) {
  const struct {
    std::string how, out, mask;
    std::function<void()> make;
  } cases[] = {
      {"a link to the pointer", "t.xbm", "t_mask.xbm",
       [] {
         write_file("t.xbm", "older");
         fs::create_symlink("t.xbm", "t_mask.xbm");
       }},
      {"a link to the pointer not made yet", "t.xbm", "t_mask.xbm",
       [] { fs::create_symlink("t.xbm", "t_mask.xbm"); }},
      {"a hard link", "t", "t-mask",
       [] {
         write_file("t", "older");
         fs::create_hard_link("t", "t-mask");
       }},
      {"a link through a linked folder", "d/t.xbm", "d/t_mask.xbm",
       [] {
         fs::create_directory("d");
         fs::create_directory_symlink("d", "e");
         fs::create_symlink("../e/t.xbm", "d/t_mask.xbm");
       }},
      {"a link beside the pointer's link", "l.xbm", "l_mask.xbm",
       [] {
         write_file("t.xbm", "older");
         fs::create_symlink("t.xbm", "l.xbm");
         fs::create_symlink(fs::absolute("t.xbm"), "l_mask.xbm");
       }},
  };
  for (const auto& c : cases) {
    c.make();
    const std::vector<std::string> before = files();
    const std::string t = fs::exists("t.xbm") ? read_file("t.xbm") : "(none)";
    const Ran r = run_msh({"export", arrow_path(), "--format", "xbm", "-o", c.out});
    EXPECT_EQ(r.status, 2) << c.how;
    EXPECT_EQ(r.err, "kervo-msh: export: the mask " + c.mask + " is the same file as the pointer " +
                         c.out + "; the pair needs two files (see 'kervo-msh export --help')\n")
        << c.how;
    EXPECT_EQ(files(), before) << c.how << ": nothing written";
    EXPECT_EQ(fs::exists("t.xbm") ? read_file("t.xbm") : "(none)", t) << c.how;
    for (const std::string& f : before) fs::remove_all(f);
  }
}

// On a full disk, with the mask written in place (another name shares it) and the pointer a new
// file: the mask's room is taken before the pointer is put in place, so neither changes.
TEST_F(MshExport, TheXbmPairOnAFullDiskIsNotHalfReplaced) {
  write_file("p_mask.xbm", "");
  fs::create_hard_link("p_mask.xbm", "p_mask.old");
  kervo::test::fallocate_error = ENOSPC;
  const Ran r = run_msh({"export", arrow_path(), "--format", "xbm", "-o", "p.xbm"});
  kervo::test::fallocate_error = 0;
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.ends_with("kervo-msh: p_mask.xbm: cannot write: No space left on device\n"))
      << r.err;
  EXPECT_EQ(files(), (std::vector<std::string>{"p_mask.old", "p_mask.xbm"}))
      << "no pointer file, no temporary file";
  EXPECT_EQ(read_file("p_mask.xbm"), "");
}

// An export ended by SIGTERM, SIGINT or SIGHUP while it waits (here on a mask that is a FIFO no
// one reads) removes its temporary file and ends as the signal ends it.
TEST_F(MshExport, AKilledExportLeavesNoTemporaryFile) {
  const auto temporary_made = [this] {
    for (const std::string& f : files()) {
      if (f.starts_with(".kervo-")) return true;
    }
    return false;
  };
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    write_file("k.xbm", "older");
    ASSERT_EQ(::mkfifo("k_mask.xbm", 0600), 0);
    const pid_t pid =
        start_msh_apart([] {}, {"export", arrow_path(), "--format", "xbm", "-o", "k.xbm"});
    // The pointer is ready beside its file while the mask's FIFO is opened.
    for (int tries = 0; tries < 3000 && !temporary_made(); ++tries) ::usleep(10000);
    EXPECT_TRUE(temporary_made()) << signal;
    ::kill(pid, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    EXPECT_EQ(files(), (std::vector<std::string>{"k.xbm", "k_mask.xbm"})) << signal;
    EXPECT_EQ(read_file("k.xbm"), "older") << signal;
    fs::remove("k_mask.xbm");
  }
}

}  // namespace
}  // namespace kervo::msh::test
