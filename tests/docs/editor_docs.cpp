#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "gui/gui.h"
#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/pc/screenshot.h"
#include "tests/docs/docs.h"
#include "tests/keys.h"
#include "tests/msh_support.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// The editor's pictures, and what is made from the arrow it saves; in this order, since each
// takes the arrow the one before wrote.
class Docs : public Sandbox {
 protected:
  static void write(const Machine& mm, const std::string& name, Rect crop = screen_rect(),
                    int scale = 1) {
    write_doc(enlarge(screenshot(mm, true), crop, scale), name);
  }

  // An arrow in black and white with a patch of inverted pixels, painted through the menus.
  void paint_arrow() {
    static const char* const kShape[16] = {
        "B...............", "BB..............", "BWB.........RR..", "BWWB........RR..",
        "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
        "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
        "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........"};
    const char kinds[] = "BWR";
    for (int k = 0; k < 3; ++k) {
      const int item = k == 2 ? 3 : k;
      host.click(60, 33).click(80, 48 + 15 * item);
      for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
          if (kShape[r][c] == kinds[k]) host.click(207 + 15 * c, 157 + 15 * r);
        }
      }
    }
  }
};

TEST_F(Docs, Editor) {
  paint_arrow();
  host.move(470, 260);
  host.check([](Machine& mm) { write(mm, "editor.png"); });
  host.click(20, 33).move(60, 64);
  host.check([](Machine& mm) { write(mm, "editor-file-menu.png"); });
  host.key(kEsc).click(60, 33).move(90, 79);
  host.check([](Machine& mm) { write(mm, "editor-effects-menu.png"); });
  host.key(kEsc).click(20, 33).click(40, 63).type("arrow");
  host.check([](Machine& mm) { write(mm, "editor-save-dialog.png"); });
  host.key(kEnter).click(280, 310);
  run_scripted(kervo_main);
  std::filesystem::copy_file("arrow.msh", docs_root() / "docs" / "arrow.msh",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST_F(Docs, MenuWithADisabledItemAndASeparator) {
  int d = VGA, g = VGAHI;
  initgraph(&d, &g, "");
  colors();
  initmouse_soft();
  hidemouse();
  setfillstyle(SOLID_FILL, 62);
  bar(0, 0, 639, 479);
  showmouse();
  menu mn;
  mn.item("Open...");
  mn.item("Print");
  mn.item("-");
  mn.item("Close");
  mn.enabled(1, 0);
  host.key(kDown).move(200, 200);
  host.check([](Machine& mm) { write(mm, "menu-disabled-separator.png", {0, 0, 120, 90}, 3); });
  run([&] { mn.show(10, 10, "m.$$$"); });
}

// The program's icon at the usual sizes, drawn from the pointer in docs/arrow.msh: black and
// white as they are, transparent pixels clear, inverted ones magenta.
TEST_F(Docs, Icons) {
  const std::string text = read_file(docs_root() / "docs" / "arrow.msh");
  std::vector<unsigned> words;
  for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
    words.push_back(static_cast<unsigned>(std::stoul(text.substr(at + 2, 4), nullptr, 16)));
  }
  ASSERT_EQ(words.size(), 32u);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const int scale = size / 16;
    Image icon;
    icon.width = icon.height = size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int bit = 15 - x / scale;
        const bool screen = (words[static_cast<size_t>(y / scale)] >> bit) & 1;
        const bool cursor = (words[static_cast<size_t>(16 + y / scale)] >> bit) & 1;
        icon.argb.push_back(screen ? (cursor ? 0xFFAA00AAu : 0u)
                                   : (cursor ? 0xFFFFFFFFu : 0xFF000000u));
      }
    }
    const auto path = docs_root() / "data" / "icons" / ("kervo-" + std::to_string(size) + ".png");
    ASSERT_TRUE(write_png(path.string(), icon));
  }
}

// The arrow as kervo-msh previews it.
TEST_F(Docs, Preview) {
  const auto arrow = docs_root() / "docs" / "arrow.msh";
  const auto png = docs_root() / "docs" / "preview-arrow.png";
  const msh::test::Ran r = msh::test::run_msh({"preview", arrow.string(), "-o", png.string()});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace kervo::test
