// Forged band layouts in a save file: putimag draws a band only where the file's own layout puts
// it inside the rectangle that band 0 starts, and stops at the first band that breaks it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "tests/save_file_bytes.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

// A band as a forged file gives it: its block's size. Band j's block is of colour j + 1.
struct Band {
  int w, h;
};

struct BandsCase {
  const char* name;
  int d, k;
  std::vector<Band> bands;
  int drawn;  // how many bands come out before the drawing stops
};
void PrintTo(const BandsCase& c, std::ostream* os) {
  *os << c.name;
}

class ForgedBands : public Pc, public ::testing::WithParamInterface<BandsCase> {
 protected:
  ForgedBands() {
    hidemouse();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x * 3 + y * 5) & 15);
    }
  }
};

// A rectangle of 20 x 30 at (100, 50), as getimag lays it out in three bands: step 10, band 0
// of 11 rows, band 1 of 10 and the last one of 9.
constexpr int kX = 100, kY = 50;

TEST_P(ForgedBands, OnlyTheBandsBeforeTheFirstMisplacedOneAreDrawn) {
  const BandsCase& c = GetParam();
  std::string f = le16(c.d) + le16(c.k);
  for (size_t j = 0; j < c.bands.size(); ++j) {
    f += record(c.bands[j].w, c.bands[j].h, static_cast<int>(j) + 1);
  }
  std::ofstream("area.$$$", std::ios::binary) << f;
  Pixels expected = pixels(m);
  for (int j = 0; j < c.drawn; ++j) {
    const int top = j == 0 ? kY : kY + j * c.k + 1;
    const Band b = c.bands[static_cast<size_t>(j)];
    for (int y = top; y < top + b.h; ++y) {
      for (int x = kX; x < kX + b.w; ++x) expected[static_cast<size_t>(y * 640 + x)] = j + 1;
    }
  }

  handle = static_cast<int16_t>(dos_open("area.$$$"));
  const bool whole = putimag(kX, kY);
  dos_close(handle);
  EXPECT_EQ(compare(m, expected, "forged-bands"), "same");
  EXPECT_EQ(whole, c.d >= 1 && c.drawn == c.d) << "trailing bytes are no fault";
  EXPECT_EQ(m.heap.in_use(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ForgedBands,
    ::testing::Values(
        BandsCase{"AsGetimagLaysThemOut", 3, 10, {{20, 11}, {20, 10}, {20, 9}}, 3},
        BandsCase{"OneBand", 1, 29, {{20, 30}}, 1}, BandsCase{"OneRow", 1, 0, {{20, 1}}, 1},
        BandsCase{"LastBandAsTallAsBandZero", 3, 10, {{20, 11}, {20, 10}, {20, 11}}, 3},
        BandsCase{"NoBands", 0, 10, {{20, 11}}, 0},
        BandsCase{"NegativeCount", -3, 10, {{20, 11}}, 0},
        BandsCase{"StepMinusOne", 3, -1, {{20, 1}, {20, 1}, {20, 1}}, 0},
        BandsCase{"StepZero", 3, 0, {{20, 1}, {20, 1}, {20, 1}}, 0},
        BandsCase{"OneBandNotAsTallAsItsStep", 1, 5, {{20, 30}}, 0},
        BandsCase{"BandZeroTallerThanItsPlace", 3, 10, {{20, 12}, {20, 10}, {20, 9}}, 0},
        BandsCase{"BandZeroShorterThanItsPlace", 3, 10, {{20, 10}, {20, 10}, {20, 9}}, 0},
        BandsCase{"BandZeroWithoutWidth", 3, 10, {{0, 11}, {0, 10}, {0, 9}}, 0},
        BandsCase{"SecondBandNarrower", 3, 10, {{20, 11}, {19, 10}, {20, 9}}, 1},
        BandsCase{"SecondBandWider", 3, 10, {{20, 11}, {21, 10}, {20, 9}}, 1},
        BandsCase{"MiddleBandTooTall", 3, 10, {{20, 11}, {20, 11}, {20, 9}}, 1},
        BandsCase{"MiddleBandTooShort", 3, 10, {{20, 11}, {20, 9}, {20, 9}}, 1},
        BandsCase{"LastBandTallerThanBandZero", 3, 10, {{20, 11}, {20, 10}, {20, 12}}, 2},
        BandsCase{"LastBandWithoutRows", 3, 10, {{20, 11}, {20, 10}, {20, 0}}, 2},
        BandsCase{"LastBandMakingAnotherStep", 3, 10, {{20, 11}, {20, 10}, {20, 8}}, 2},
        BandsCase{"MoreBandsThanTheCount", 2, 10, {{20, 11}, {20, 10}, {20, 9}}, 2},
        BandsCase{"FewerBandsThanTheCount", 4, 10, {{20, 11}, {20, 10}, {20, 10}}, 3}),
    [](const auto& info) { return info.param.name; });

// The file the fuzzer found, at corners where its bands would land on the screen: nothing of it
// is drawn anywhere.
TEST_F(ForgedBands, TheClimbingBandsAreNeverDrawn) {
  std::ofstream("area.$$$", std::ios::binary) << climbing_bands();
  const Pixels before = pixels(m);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{300, 10}}) {
    handle = static_cast<int16_t>(dos_open("area.$$$"));
    EXPECT_FALSE(putimag(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    dos_close(handle);
    EXPECT_EQ(compare(m, before, "climbing-bands"), "same") << x << ", " << y;
  }
}

}  // namespace
}  // namespace kervo::test
