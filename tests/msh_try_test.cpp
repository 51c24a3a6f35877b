#include <gtest/gtest.h>

#include <memory>

#include "host/scripted/scripted_host.h"
#include "msh/try_screen.h"
#include "platform/desktop/png.h"
#include "platform/pc/machine.h"
#include "platform/pc/screenshot.h"
#include "tests/keys.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::msh::test {
namespace {

// "try" on a scripted window: the script stands for the user's mouse and keys.
class MshTry : public kervo::test::Sandbox {
 protected:
  MshTry() { write_file("mixed.msh", kMixedMsh); }

  Ran run_try(const std::vector<std::string>& args) { return run_try_on(window, args); }
  Ran run_try_on(ScriptedHost& host, const std::vector<std::string>& args) {
    return run_msh(args, [this, &host](const WindowSession& session) {
      ++windows;
      outcome = run_scripted([&] { return session(host); });
      return outcome.status;
    });
  }
  // A screenshot of the test screen, with the palette's option.
  Image test_screen(const PaletteCase& palette) {
    ScriptedHost host;
    auto shot = std::make_shared<Image>();
    host.check([shot](Machine& pc) { *shot = screenshot(pc, false); });
    host.key(kervo::test::kEsc);
    std::vector<std::string> args = {"try", "mixed.msh"};
    args.insert(args.end(), palette.option.begin(), palette.option.end());
    EXPECT_EQ(run_try_on(host, args).status, 0);
    return *shot;
  }

  ScriptedHost window;
  RunOutcome outcome;
  int windows = 0;
};

TEST_F(MshTry, ThePointerIsDrawnByTheDriversRuleWhereTheMouseIs) {
  const HotSpot hot{5, 7};
  const int bands[] = {0, 3, 9, 14, 15};
  for (const PaletteCase& palette : palettes()) {
    auto shots = std::make_shared<std::vector<Image>>();
    ScriptedHost host;
    for (int c : bands) {
      host.move(kBandWidth * c + 12 + hot.x, 100 + hot.y);
      host.check([shots](Machine& pc) { shots->push_back(screenshot(pc)); });
    }
    host.key(kervo::test::kEsc);
    std::vector<std::string> args = {"try", "mixed.msh", "--hotspot", "5,7"};
    args.insert(args.end(), palette.option.begin(), palette.option.end());
    const Ran r = run_try_on(host, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(outcome.exited);
    ASSERT_EQ(shots->size(), std::size(bands));
    for (size_t i = 0; i < shots->size(); ++i) {
      const int c = bands[i];
      const Image& shot = (*shots)[i];
      for (int row = 0; row < 16; ++row) {
        for (int col = 0; col < 16; ++col) {
          const int x = kBandWidth * c + 12 + col, y = 100 + row;
          ASSERT_EQ(shot.argb[static_cast<size_t>(y * 640 + x)],
                    shows(mixed(row, col), c, palette.colours))
              << "band " << c << ", pointer pixel (" << col << ", " << row << ")";
        }
      }
    }
  }
}

TEST_F(MshTry, TheTestScreenHasTheBandsTextAndAPanel) {
  for (const PaletteCase& palette : palettes()) {
    const Image shot = test_screen(palette);
    const uint32_t* colours = palette.colours;
    auto pixel = [&](int x, int y) { return shot.argb[static_cast<size_t>(y * 640 + x)]; };
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(pixel(kBandWidth * c + 30, 10), colours[c]) << "band " << c;
      EXPECT_EQ(pixel(kBandWidth * c + 30, kBandsBottom), colours[c]) << "band " << c;
    }
    EXPECT_EQ(pixel(kPanelLeft + 300, kPanelBottom - 8), colours[8]) << "the panel's face";
    EXPECT_EQ(pixel(kPanelRight - 1, kPanelBottom - 8), colours[0]) << "its shadow";
    EXPECT_EQ(pixel(kPanelLeft + 1, kPanelTop + 50), colours[15]) << "its light edge";
    int text = 0;
    for (int y = kPanelTop + 10; y < kPanelTop + 40; ++y) {
      for (int x = kPanelLeft + 10; x < kPanelRight - 10; ++x) text += pixel(x, y) == colours[0];
    }
    EXPECT_GT(text, 100) << "the first line of text on the panel";
  }
}

// Each band's number is white on a dark band and black on a light one, in either palette.
TEST_F(MshTry, TheBandNumbersShowOnTheirBands) {
  for (const PaletteCase& palette : palettes()) {
    const Image shot = test_screen(palette);
    for (int c = 0; c < 16; ++c) {
      const uint32_t band = palette.colours[c];
      const int luma =
          299 * ((band >> 16) & 0xFF) + 587 * ((band >> 8) & 0xFF) + 114 * (band & 0xFF);
      const uint32_t ink = luma < 128000 ? palette.colours[15] : palette.colours[0];
      int inked = 0;
      for (int y = kBandsBottom - 24; y < kBandsBottom; ++y) {
        for (int x = kBandWidth * c; x < kBandWidth * c + kBandWidth; ++x) {
          inked += shot.argb[static_cast<size_t>(y * 640 + x)] == ink;
        }
      }
      EXPECT_GT(inked, 5) << "band " << c << " with " << palette.colours[c];
    }
  }
}

TEST_F(MshTry, StartsWithThePointerShownInTheMiddle) {
  window.check([](Machine& pc) {
    EXPECT_TRUE(pc.mouse.visible());
    EXPECT_EQ(pc.mouse.x(), 320);
    EXPECT_EQ(pc.mouse.y(), 240);
    EXPECT_EQ(pc.mouse.shape().screen_mask[0], 0x00ff);
    EXPECT_EQ(pc.mouse.shape().cursor_mask[15], 0xf0f0);
    EXPECT_EQ(pc.drawn_with_pointer_visible, 0);
  });
  window.key(kervo::test::kEsc);
  EXPECT_EQ(run_try({"try", "mixed.msh"}).status, 0);
}

TEST_F(MshTry, EscEndsItAndOtherKeysDoNot) {
  window.key('a', 0x1E).key(13, 0x1C).key(0, 0x3B);
  window.check([](Machine& pc) { EXPECT_TRUE(pc.screen_open); });
  window.key(kervo::test::kEsc);
  const Ran r = run_try({"try", arrow_path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(window.screens_opened, 1);
  EXPECT_EQ(window.screens_closed, 1);
}

TEST_F(MshTry, ClosingTheWindowEndsItWithStatusZero) {
  window.move(100, 100).close_window();
  const Ran r = run_try({"try", arrow_path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(window.screens_closed, 1);
}

TEST_F(MshTry, ABrokenFileOpensNoWindow) {
  write_file("bad.msh", "unsigned int pontr[]={\n0x7fff,\n");
  const Ran r = run_try({"try", "bad.msh"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kervo-msh: bad.msh:3:1: the file ends after 1 word, before the array's closing "
            "'};'\n");
  EXPECT_EQ(windows, 0);
}

}  // namespace
}  // namespace kervo::msh::test
