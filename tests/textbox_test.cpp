#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/pc/bios_keys.h"
#include "tests/keys.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

using TextBox = Pc;

// The caret's column at x of the box at (100, 100), rows 101 to 121 inside the box's edges, as
// region() gives it.
std::string caret_column(const Machine& m, int x) {
  return region(m, x, 101, x, 121);
}
// The same from its values top to bottom.
std::string column(const std::string& values) {
  std::string out;
  for (char v : values) out += std::string{v, '\n'};
  return out;
}

// A mid-grey panel behind the box at (100, 100) that most tests use.
void panel() {
  hidemouse();
  setfillstyle(SOLID_FILL, 56);
  bar(80, 80, 400, 200);
  showmouse();
}

// A new box: Enter at once gives no text, and it takes what is typed (it is not locked).
TEST_F(TextBox, ANewBoxIsEmptyAndTakesWhatIsTyped) {
  textbox t;
  t.show(100, 100, 10);
  host.key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_STREQ(t.texti(), "");
  textbox u;
  u.show(100, 140, 10);
  host.type("ab").key(kEnter);
  EXPECT_TRUE(run([&] { u.textenter(); }).exited);
  EXPECT_STREQ(u.texti(), "ab");
  expect_pointer_rule(m);
}

TEST_F(TextBox, ShowDrawsAWhiteBoxSunkIntoThePanel) {
  panel();
  textbox t;
  t.show(100, 100, 1);
  const struct {
    int x, y;
    int value;
  } probes[] = {
      {99, 99, 8},    {100, 100, 0},  {110, 100, 0},  {120, 100, 0},  {121, 100, 8},
      {100, 122, 0},  {99, 110, 8},   {100, 123, 8},  {101, 101, 15}, {110, 110, 15},
      {120, 101, 15}, {101, 122, 15}, {120, 122, 15}, {121, 122, 8},  {120, 123, 8},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(m.screen.get(p.x, p.y), p.value) << "(" << p.x << ", " << p.y << ")";
  }
  expect_pointer_rule(m);
}

TEST_F(TextBox, ShowSizesTheBoxForItsLength) {
  const struct {
    int16_t length;
    int xr;  // worked by hand: the width of that many H, and 15
    int maxlength;
  } cases[] = {{1, 120, 1}, {10, 170, 10}, {39, 332, 39}, {60, 332, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    textbox t;
    t.textval("abc");
    t.show(100, 100, c.length);
    EXPECT_EQ(t.xl, 100);
    EXPECT_EQ(t.yl, 100);
    EXPECT_EQ(t.xr, c.xr);
    EXPECT_EQ(t.yr, 122);
    EXPECT_EQ(t.maxlength, c.maxlength);
    EXPECT_EQ(t.kpos, 105);
    EXPECT_EQ(t.np, -1);
    EXPECT_STREQ(t.texti(), "");
    expect_pointer_rule(m);
  }
}

TEST_F(TextBox, TextvalSetsTheCaretPlaceAndLastIndex) {
  const struct {
    const char* text;
    const char* kept;
    int kpos, np;
  } cases[] = {
      {"", "", 105, -1},
      {"abc", "abc", 121, 2},
      {"HH", "HH", 116, 1},
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH", "abcdefghijklmnopqrstuvwxyz0123456789ABC",
       322, 38},
  };
  textbox t;
  t.show(100, 100, 39);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    t.textval(c.text);
    EXPECT_STREQ(t.texti(), c.kept);
    EXPECT_EQ(t.kpos, c.kpos);
    EXPECT_EQ(t.np, c.np);
    expect_pointer_rule(m);
  }
}

TEST_F(TextBox, TextvalDrawsTheTextTwoPixelsDownAndThreeIn) {
  textbox t;
  t.show(100, 100, 10);
  t.textval("HH");
  textbox by_hand;
  by_hand.show(100, 300, 10);
  hidemouse();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(6, 6, 15, 10);
  setcolor(0);
  outtextxy(103, 302, "HH");
  showmouse();
  EXPECT_NE(region(m, 101, 301, 169, 321).find('0'), std::string::npos) << "no text drawn";
  EXPECT_EQ(region(m, 101, 101, 169, 121), region(m, 101, 301, 169, 321));
  expect_pointer_rule(m);
}

TEST_F(TextBox, AShorterTextReplacesALongerOneWhole) {
  textbox t;
  t.show(100, 100, 10);
  t.textval("H");
  const Pixels expected = pixels(m);
  t.show(100, 100, 10);
  t.textval("HHHH");
  t.textval("H");
  EXPECT_EQ(compare(m, expected, "TextBox.ShorterText"), "same");
  expect_pointer_rule(m);
}

TEST_F(TextBox, TextvalWorksOnALockedBox) {
  textbox t;
  t.show(100, 100, 10);
  t.lock(1);
  t.textval("HH");
  EXPECT_STREQ(t.texti(), "HH");
  EXPECT_EQ(t.kpos, 116);
  expect_pointer_rule(m);
}

// What the box shows when its text is typed and the edit ended with Enter, against the same text
// preset: the same picture, the caret gone.
TEST_F(TextBox, EditingEndsWithThePictureOfTheTextPreset) {
  textbox t;
  t.show(100, 100, 10);
  host.type("HHa").key(kBackspace).type("H").key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_STREQ(t.texti(), "HHH");
  EXPECT_EQ(t.np, 2);
  EXPECT_EQ(t.kpos, 121);
  expect_pointer_rule(m);
  const Pixels edited = pixels(m);
  textbox preset;
  preset.show(100, 100, 10);
  preset.textval("HHH");
  EXPECT_EQ(compare(m, edited, "TextBox.Edited"), "same");
}

TEST_F(TextBox, TypingStopsAtTheLength) {
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
  const struct {
    int16_t length;
    int16_t maxlength;  // 0: as show set it
    size_t kept;
  } cases[] = {{1, 0, 1}, {32, 0, 32}, {39, 0, 39}, {60, 0, 39}, {39, 50, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.maxlength);
    textbox t;
    t.show(100, 100, c.length);
    if (c.maxlength != 0) t.maxlength = c.maxlength;
    host.type(typed).key(kEnter);
    EXPECT_TRUE(run([&] { t.textenter(); }).exited);
    EXPECT_EQ(std::string(t.texti()), typed.substr(0, c.kept));
    EXPECT_EQ(t.np, static_cast<int>(c.kept) - 1);
    expect_pointer_rule(m);
  }
}

TEST_F(TextBox, BackspaceOnEmptyTextLeavesItEmpty) {
  textbox t;
  t.show(100, 100, 10);
  const Pixels shown = pixels(m);
  host.key(kBackspace).key(kBackspace).key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_STREQ(t.texti(), "");
  EXPECT_EQ(t.np, -1);
  EXPECT_EQ(t.kpos, 105);
  EXPECT_EQ(compare(m, shown, "TextBox.BackspaceEmpty"), "same");
  expect_pointer_rule(m);
}

TEST_F(TextBox, OtherKeysAreIgnored) {
  textbox plain;
  plain.show(100, 100, 10);
  host.type("HH").key(kEnter);
  run([&] { plain.textenter(); });
  const Pixels expected = pixels(m);
  const struct {
    const char* name;
    KeyStroke key;
  } keys[] = {{"Esc", kEsc},         {"Up", kUp},        {"F1", kF1},
              {"Alt+X", kAltX},      {"Ctrl+A", kCtrlA}, {"code 200", {200, 0}},
              {"code 127", {127, 0}}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    textbox t;
    t.show(100, 100, 10);
    host.type("H").key(k.key).type("H").key(kEnter);
    EXPECT_TRUE(run([&] { t.textenter(); }).exited);
    EXPECT_STREQ(t.texti(), "HH");
    EXPECT_EQ(compare(m, expected, "TextBox.Ignored"), "same");
    expect_pointer_rule(m);
  }
}

TEST_F(TextBox, EnterAndTabEndTheEditAlike) {
  Pixels ended{};
  for (KeyStroke end : {kEnter, kTab}) {
    SCOPED_TRACE(static_cast<int>(end.ch));
    textbox t;
    t.show(100, 100, 10);
    host.type("Hb").key(end);
    EXPECT_TRUE(run([&] { t.textenter(); }).exited);
    EXPECT_STREQ(t.texti(), "Hb");
    EXPECT_EQ(t.np, 1);
    EXPECT_EQ(t.kpos, 116);
    expect_pointer_rule(m);
    if (end == kEnter) {
      ended = pixels(m);
    } else {
      EXPECT_EQ(compare(m, ended, "TextBox.EnterTab"), "same");
    }
  }
}

TEST_F(TextBox, OnlyLockingWithOneLocks) {
  const struct {
    char value;
    bool locks;
  } cases[] = {{1, true}, {0, false}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    textbox t;
    t.show(100, 100, 10);
    t.textval("HH");
    t.lock(c.value);
    EXPECT_EQ(t.locked, c.value);
    const Pixels before = pixels(m);
    const unsigned pointer = m.mouse.generation();
    if (c.locks) {
      // With nothing scripted, a box that waited for a key would end the run unfinished.
      EXPECT_TRUE(run([&] { t.textenter(); }).exited) << "a locked box waited for a key";
      EXPECT_STREQ(t.texti(), "HH");
      EXPECT_EQ(m.mouse.generation(), pointer) << "the pointer was hidden or shown";
      EXPECT_EQ(compare(m, before, "TextBox.Locked"), "same");
    } else {
      host.type("a").key(kEnter);
      EXPECT_TRUE(run([&] { t.textenter(); }).exited);
      EXPECT_STREQ(t.texti(), "HHa");
    }
    expect_pointer_rule(m);
  }
}

TEST_F(TextBox, APresetLongerThanTheLengthCanOnlyBeShortened) {
  textbox t;
  t.show(100, 100, 5);
  t.textval("abcdefgh");
  EXPECT_STREQ(t.texti(), "abcdefgh");
  EXPECT_EQ(t.np, 7);
  EXPECT_EQ(t.kpos, 149);
  host.type("x").key(kBackspace).key(kBackspace).key(kBackspace).type("y");
  host.key(kBackspace).type("zq").key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_STREQ(t.texti(), "abcdz");
  EXPECT_EQ(t.np, 4);
  expect_pointer_rule(m);
}

TEST_F(TextBox, ASecondEditContinuesAtTheEnd) {
  textbox t;
  t.show(100, 100, 10);
  host.type("HH").key(kEnter);
  run([&] { t.textenter(); });
  host.type("Ha").key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_STREQ(t.texti(), "HHHa");
  EXPECT_EQ(t.np, 3);
  EXPECT_EQ(t.kpos, 127);
  expect_pointer_rule(m);
  const Pixels edited = pixels(m);
  textbox preset;
  preset.show(100, 100, 10);
  preset.textval("HHHa");
  EXPECT_EQ(compare(m, edited, "TextBox.SecondEdit"), "same");
}

const std::string kFirstCaret = column("ff" + std::string(16, '0') + "fff");
const std::string kCaret = column("f" + std::string(18, '0') + "ff");
const std::string kNoCaret = column(std::string(21, 'f'));

TEST_F(TextBox, CaretBlinksEverySevenTicks) {
  // Each step moves the clock, types (a space, so that no glyph shares the old caret's column),
  // and then looks at one column.
  struct Step {
    uint32_t ticks;
    const char* typed;
    int x;
    const std::string& expected;
    const char* when;
  };
  const Step steps[] = {
      {0, "", 105, kFirstCaret, "at the start"},
      {6, "", 105, kFirstCaret, "after 6 ticks"},
      {1, "", 105, kNoCaret, "after 7 ticks"},
      {6, "", 105, kNoCaret, "after 13 ticks"},
      {1, "", 105, kCaret, "after 14 ticks"},
      {7, "", 105, kNoCaret, "after 21 ticks"},
      // A key while it is hidden: the caret is back at once after the new text, and stays 7 ticks.
      {3, " ", 105, kNoCaret, "the old caret after a key"},
      {0, "", 110, kCaret, "after a key"},
      {6, "", 110, kCaret, "6 ticks after a key"},
      {1, "", 110, kNoCaret, "7 ticks after a key"},
      {7, "", 110, kCaret, "14 ticks after a key"},
  };
  textbox t;
  t.show(100, 100, 10);
  for (const Step& s : steps) {
    if (s.ticks != 0) host.advance_ticks(s.ticks);
    host.type(s.typed);
    idle(host);
    host.check([&s](Machine& mm) { EXPECT_EQ(caret_column(mm, s.x), s.expected) << s.when; });
  }
  host.key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  EXPECT_EQ(caret_column(m, 110), kNoCaret) << "after the edit";
  EXPECT_EQ(host.steps_left(), 0u);
  expect_pointer_rule(m);
}

TEST_F(TextBox, IgnoredKeysDoNotRestartTheBlink) {
  textbox t;
  t.show(100, 100, 10);
  idle(host);
  host.advance_ticks(4);
  host.key(kEsc);
  idle(host);
  host.advance_ticks(3);
  idle(host);
  host.check([](Machine& mm) { EXPECT_EQ(caret_column(mm, 105), kNoCaret); });
  host.key(kEnter);
  EXPECT_TRUE(run([&] { t.textenter(); }).exited);
  expect_pointer_rule(m);
}

TEST_F(TextBox, LeavesTheWidgetTextStyleAndItsColours) {
  textbox t;
  expect_widget_style_left(m, {
                                  {"show", [&] { t.show(100, 100, 10); }, 0, 15},
                                  {"textval", [&] { t.textval("abc"); }, 0, 15},
                                  {"textenter with a key",
                                   [&] {
                                     host.type("d").key(kEnter);
                                     run([&] { t.textenter(); });
                                   },
                                   15, 15},
                                  {"textenter without a key",
                                   [&] {
                                     host.key(kEnter);
                                     run([&] { t.textenter(); });
                                   },
                                   15, 3},
                              });
}

}  // namespace
}  // namespace kervo::test
