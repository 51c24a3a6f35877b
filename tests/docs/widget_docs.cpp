#include <gtest/gtest.h>

#include <string>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/pc/bios_keys.h"
#include "platform/pc/screenshot.h"
#include "tests/docs/docs.h"
#include "tests/font_sizes.h"
#include "tests/pause_host.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

void grey(int left, int top, int right, int bottom) {
  hidemouse();
  setfillstyle(SOLID_FILL, 56);
  bar(left, top, right, bottom);
  showmouse();
}

using FontDocs = Pc;

// Every size the program draws text in.
TEST_F(FontDocs, SampleSheet) {
  hidemouse();
  setfillstyle(SOLID_FILL, 63);
  bar(0, 0, 639, 479);
  setcolor(0);
  const std::string all = printable();
  int y = 4;
  for (const Size& s : kSizes) {
    style(s);
    outtextxy(4, y, all.substr(0, 48).c_str());
    outtextxy(4, y + s.height + 2, all.substr(48).c_str());
    outtextxy(4, y + 2 * (s.height + 2), "KERVO - Mouse pointer for 16 color VGA   File  Effects");
    y += 3 * (s.height + 2) + 8;
  }
  write_doc(enlarge(screenshot(m, false), {0, 0, 639, y - 1}, 2), "font-sheet.png");
}

using PushButtonDocs = PcWithPauses;

// A greyed button, and one held in while it is clicked.
TEST_F(PushButtonDocs, GreyedAndPressed) {
  grey(0, 0, 639, 479);
  pushbutton save, cancel;
  save.createbutton("Save", 250, 295, 310, 325);
  cancel.createbutton("Cancel", 340, 295, 400, 325);
  hidemouse();
  save.enabled(0);
  showmouse();
  write_doc(enlarge(shown(m, pixels(m)), {240, 285, 410, 335}, 3), "button-greyed.png");
  cancel.clicked();
  ASSERT_EQ(host.pauses.size(), 1u);
  write_doc(enlarge(shown(m, host.pauses[0].screen), {240, 285, 410, 335}, 3),
            "button-pressed.png");
}

using TextBoxDocs = Pc;

TEST_F(TextBoxDocs, TypedNameWithTheCaret) {
  grey(80, 80, 400, 200);
  textbox t;
  t.show(100, 100, 12);
  host.type("ARROW.PTR");
  idle(host);
  host.check([](Machine& mm) {
    write_doc(enlarge(screenshot(mm, false), {90, 92, 200, 130}, 3), "textbox-caret.png");
  });
  host.key(13, scan::kEnter);
  run([&] { t.textenter(); });
}

}  // namespace
}  // namespace kervo::test
