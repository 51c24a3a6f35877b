#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/graphics.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

class Window : public Pc {
 protected:
  // A painted grid of distinct cells under whatever the window covers.
  Window() {
    hidemouse();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) m.screen.set(x, y, ((x / 15) * 3 + (y / 15) * 5 + x % 3) & 15);
    }
    showmouse();
  }
};

TEST_F(Window, ClosingGivesBackEveryPixelWhateverItShowed) {
  for (char ti : {0, 1}) {
    for (char men : {0, 1}) {
      for (char bg : {56, 62, 5}) {
        SCOPED_TRACE(testing::Message()
                     << "title " << int{ti} << " menu " << int{men} << " bg " << int{bg});
        Pixels before = pixels(m);
        windows w;
        w.createwindow(ti, "Title", "win.$$$", 150, 140, 500, 340, bg, men, "File  Effects");
        EXPECT_TRUE(std::filesystem::exists("win.$$$"));
        EXPECT_EQ(getpixel(500, 200), before[200 * 640 + 500]) << "the last column is not drawn";
        w.clswindow();
        EXPECT_EQ(compare(m, before, "window-close"), "same");
        EXPECT_FALSE(std::filesystem::exists("win.$$$"));
        expect_pointer_rule(m);
      }
    }
  }
  EXPECT_EQ(m.bells, 0);
}

TEST_F(Window, TheMainWindowHasItsTitleBarMenuBarAndClientArea) {
  Pixels before = pixels(m);
  windows w;
  w.createwindow(1, "KERVO - Mouse pointer for 16 color VGA", "temp1.$$$", 0, 0, 639, 479, 62, 1,
                 "File  Effects");
  const int t = 13 + 31;  // the menu-bar text's height, and the four rows below it
  EXPECT_EQ(getpixel(5, 6), 1u);
  EXPECT_EQ(getpixel(634, 24), 1u);
  EXPECT_EQ(getpixel(4, 6), 8u) << "the face beside the title bar";
  EXPECT_EQ(getpixel(635, 25), 8u);
  EXPECT_EQ(getpixel(5, t), 0u) << "the client area's top-left edge";
  EXPECT_EQ(getpixel(634, t), 0u);
  EXPECT_EQ(getpixel(5, 474), 0u);
  EXPECT_EQ(getpixel(6, t + 1), 14u);
  EXPECT_EQ(getpixel(634, 474), 14u);
  EXPECT_EQ(getpixel(637, 474), 14u) << "the panel's inner shadow";
  EXPECT_EQ(getpixel(639, 479), before[479 * 640 + 639]) << "column 639 and row 479 are kept";
  EXPECT_EQ(m.graphics.text_scale().multy, 14) << "the title style is left behind";
  expect_pointer_rule(m);
}

TEST_F(Window, WithoutTitleOrMenuOnlyThePanelAndClientAreaAreDrawn) {
  windows w;
  w.createwindow(0, nullptr, "win.$$$", 100, 100, 300, 200, 62, 0, nullptr);
  EXPECT_EQ(getpixel(110, 110), 8u) << "no title bar";
  EXPECT_EQ(getpixel(105, 127), 0u) << "the client area starts at yt + 27";
  EXPECT_EQ(getpixel(106, 128), 14u);
  w.clswindow();
}

TEST_F(Window, AnUnwritableDirectoryStillGivesTheGridBack) {
  if (::geteuid() == 0) {
    // Root writes anywhere; a failing file system is the same to the window.
    m.files.faults.fail_create = true;
  } else {
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  Pixels before = pixels(m);
  windows w;
  w.createwindow(1, "Save File", "tempsav.$$$", 150, 140, 500, 340, 56, 0, nullptr);
  EXPECT_GT(m.bells, 0);
  EXPECT_FALSE(std::filesystem::exists("tempsav.$$$"));
  w.clswindow();
  EXPECT_EQ(compare(m, before, "window-unwritable"), "same");
  expect_pointer_rule(m);
}

TEST_F(Window, AFullDiskAtAnyByteStillGivesTheGridBack) {
  Pixels before = pixels(m);
  const long size = 6 + imagesize(150, 140, 500, 340);
  for (long n = 0; n <= size; n += (n < 20 || n > size - 20) ? 1 : 997) {
    SCOPED_TRACE(n);
    m.files.faults.write_budget = n;
    windows w;
    w.createwindow(1, "Save File", "tempsav.$$$", 150, 140, 500, 340, 56, 0, nullptr);
    m.files.faults.write_budget = -1;
    w.clswindow();
    ASSERT_EQ(compare(m, before, "window-full-disk"), "same");
    EXPECT_FALSE(std::filesystem::exists("tempsav.$$$"));
  }
}

TEST_F(Window, APlantedLinkOrFifoIsNeitherFollowedNorBlockedOn) {
  { std::ofstream("elsewhere") << "keep me"; }
  std::filesystem::create_symlink("elsewhere", "link.$$$");
  ASSERT_EQ(::mkfifo("fifo.$$$", 0600), 0);
  std::filesystem::create_directory("dir.$$$");
  for (const char* name : {"link.$$$", "fifo.$$$", "dir.$$$"}) {
    SCOPED_TRACE(name);
    Pixels before = pixels(m);
    windows w;
    w.createwindow(1, "T", name, 10, 10, 200, 200, 62, 0, nullptr);
    w.clswindow();
    EXPECT_EQ(compare(m, before, "window-planted"), "same");
  }
  EXPECT_EQ(read_file("elsewhere"), "keep me");
}

}  // namespace
}  // namespace kervo::test
