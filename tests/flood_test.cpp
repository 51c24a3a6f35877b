// The flood fill's limits (platform/flood.h): the seeds it refuses, its store of far memory
// refused or kept, and a stack of seeds too small for the picture.

#include "platform/flood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/pc/flood_bytes.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

constexpr int kW = kScreenWidth, kH = kScreenHeight;
using Picture = std::vector<uint8_t>;  // a pixel value a byte, row by row

// A picture of the test's own as the fill's screen, its store in the machine's far memory.
class PictureScreen : public FloodBytes {
 public:
  PictureScreen(Machine& m, Picture& p, int border, int colour)
      : FloodBytes(m), p_(p), border_(border), colour_(colour) {}
  uint8_t border(int y, int column) const {
    unsigned bits = 0;
    for (int x = column * 8; x < column * 8 + 8; ++x) bits = bits << 1 | (at(x, y) == border_);
    return static_cast<uint8_t>(bits);
  }
  void paint(int y, int first, int last, uint8_t first_bits, uint8_t last_bits) {
    for (int c = first; c <= last; ++c) {
      unsigned bits = c == first ? first_bits : 0xFFu;
      if (c == last) bits &= last_bits;
      for (int i = 0; i < 8; ++i) {
        if ((bits & 0x80u >> i) != 0) at(c * 8 + i, y) = static_cast<uint8_t>(colour_);
      }
    }
  }

 private:
  uint8_t& at(int x, int y) const { return p_[static_cast<size_t>(y * kW + x)]; }
  Picture& p_;
  const int border_, colour_;
};

// What the fill must leave: the picture with the 4-connected region of the seed that the border
// bounds in the fill colour, found pixel by pixel.
Picture filled(Picture p, int x, int y, int border, int colour) {
  std::vector<bool> seen(p.size());
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (px < 0 || px >= kW || py < 0 || py >= kH) continue;
    const size_t i = static_cast<size_t>(py * kW + px);
    if (seen[i] || p[i] == border) continue;
    seen[i] = true;
    p[i] = static_cast<uint8_t>(colour);
    todo.insert(todo.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
  }
  return p;
}

// Border pixels (13) at every odd column of every odd row: each odd row is 320 runs of one
// pixel, and a fill of the screen has seeds for tens of thousands of them at once.
Picture dots() {
  Picture p(static_cast<size_t>(kW * kH), 0);
  for (int y = 1; y < kH; y += 2) {
    for (int x = 1; x < kW; x += 2) p[static_cast<size_t>(y * kW + x)] = 13;
  }
  return p;
}

// Border pixels at random, dense enough that the regions wind and branch; some pixels already
// hold the fill colour.
Picture noise(unsigned seed) {
  std::mt19937 rng(seed);
  Picture p(static_cast<size_t>(kW * kH));
  for (uint8_t& v : p) {
    const unsigned r = rng() % 100;
    v = r < 38 ? 13 : r < 45 ? 5 : static_cast<uint8_t>(r % 4);
  }
  return p;
}

// Border lines that fold one corridor back and forth across the screen.
Picture folds() {
  Picture p(static_cast<size_t>(kW * kH), 0);
  for (int y = 2; y < kH; y += 4) {
    const int gap = (y / 4) % 2 == 0 ? kW - 1 : 0;
    for (int x = 0; x < kW; ++x) {
      if (x != gap) p[static_cast<size_t>(y * kW + x)] = 13;
    }
  }
  return p;
}

// A corridor of open pixels left..right down the screen; every third row a notch off it, to the
// left and to the right by turns, that only its own row reaches, and in the row before each, a
// border pixel in the corridor. Runs below runs that reach past their ends, or stop short.
Picture notches(int left, int right) {
  Picture p(static_cast<size_t>(kW * kH), 13);
  for (int y = 0; y < kH; ++y) {
    const int notch = y % 3 != 2 ? 0 : (y / 3) % 2 == 0 ? -20 : 20;
    const int from = notch < 0 ? left + notch : left, to = notch > 0 ? right + notch : right;
    for (int x = from; x <= to; ++x) p[static_cast<size_t>(y * kW + x)] = 0;
    if (y % 3 == 1) p[static_cast<size_t>(y * kW + (left + right) / 2)] = 13;
  }
  return p;
}

using Flood = Pc;

TEST_F(Flood, FillsTheRegionAndNothingElseWhateverTheStackHolds) {
  struct Case {
    const char* what;
    Picture picture;
    int x, y;
  };
  const Case cases[] = {
      {"dots", dots(), 0, 0},
      {"noise", noise(1), 320, 240},
      {"more noise", noise(2), 7, 400},
      {"folds", folds(), 0, 0},
      {"notches", notches(300, 307), 303, 0},
      {"notches, the corridor in whole bytes", notches(320, 335), 320, 479},
      {"an empty screen", Picture(static_cast<size_t>(kW * kH), 0), 639, 479},
  };
  FloodStore store;
  for (const Case& c : cases) {
    const Picture want = filled(c.picture, c.x, c.y, 13, 5);
    for (int seeds : {1, 2, 5, 64, kFloodSeeds}) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << seeds << " seeds");
      Picture p = c.picture;
      PictureScreen screen(m, p, 13, 5);
      flood_fill(screen, store, c.x, c.y, seeds);
      EXPECT_TRUE(p == want) << "the fill left out part of the region or went past it";
      const uint8_t* marks = m.far.at(store.block, 0, kFloodMarkBytes);
      ASSERT_NE(marks, nullptr);
      EXPECT_EQ(std::count(marks, marks + kFloodMarkBytes, 0), kFloodMarkBytes)
          << "a mark is left for the next fill";
    }
  }
  EXPECT_EQ(m.far.blocks(), 1u) << "one store for every fill";
  EXPECT_EQ(m.bells, 0);
}

TEST_F(Flood, ASeedOffTheScreenOrOnTheBorderFillsNothingAndRingsNothing) {
  setcolor(13);
  line(0, 5, 639, 5);
  const Pixels before = pixels(m);
  setfillstyle(SOLID_FILL, 2);
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-5000, 5000}, {100, 5}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    floodfill(x, y, 13);
    EXPECT_EQ(compare(m, before, "fill-refused-seed"), "same");
  }
  EXPECT_EQ(m.bells, 0);
  EXPECT_EQ(m.far.blocks(), 0u) << "no store is taken for a fill that has nothing to do";
}

TEST_F(Flood, WithoutItsStoreAFillPaintsNothingAndRingsOnce) {
  setcolor(13);
  rectangle(10, 10, 30, 20);
  const Pixels before = pixels(m);
  setfillstyle(SOLID_FILL, 2);
  for (size_t limit : {size_t{0}, size_t{kFloodStoreBytes - 1}}) {
    SCOPED_TRACE(limit);
    m.far.limit = limit;
    m.bells = 0;
    floodfill(20, 15, 13);
    EXPECT_EQ(compare(m, before, "fill-without-store"), "same");
    EXPECT_EQ(m.bells, 1);
    EXPECT_EQ(m.far.blocks(), 0u);
  }
  // Memory to be had again: the next fill asks for it, and keeps it.
  m.far.limit = kFloodStoreBytes;
  floodfill(20, 15, 13);
  EXPECT_EQ(getpixel(11, 11), 2u);
  EXPECT_EQ(getpixel(29, 19), 2u);
  EXPECT_EQ(getpixel(31, 15), 0u);
  m.far.limit = 0;
  setfillstyle(SOLID_FILL, 4);
  floodfill(20, 15, 13);
  EXPECT_EQ(getpixel(20, 15), 4u) << "the kept store needs no more memory";
  EXPECT_EQ(m.bells, 1);
  EXPECT_EQ(m.far.blocks(), 1u);
}

// The store is far memory, as on the real PC: the heap, which image blocks take, is not asked.
TEST_F(Flood, AnEmptyHeapDoesNotStopAFill) {
  m.heap.limit = 0;
  m.heap.grants_left = 0;
  setfillstyle(SOLID_FILL, 6);
  floodfill(320, 240, 13);
  EXPECT_EQ(getpixel(0, 0), 6u);
  EXPECT_EQ(getpixel(639, 479), 6u);
  EXPECT_EQ(m.bells, 0);
}

TEST_F(Flood, APictureWithMoreRunsThanTheStackHoldsIsFilledWhole) {
  const Picture p = dots();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) m.screen.set(x, y, p[static_cast<size_t>(y * kW + x)]);
  }
  setfillstyle(SOLID_FILL, 5);
  floodfill(0, 0, 13);
  const Picture want = filled(p, 0, 0, 13, 5);
  const Pixels got = pixels(m);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end()));
  EXPECT_EQ(m.bells, 0);
}

}  // namespace
}  // namespace kervo::test
