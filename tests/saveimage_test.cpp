#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/support.h"

namespace kervo::test {
namespace {

class SaveFile : public Pc {
 protected:
  SaveFile() {
    hidemouse();
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) m.screen.set(x, y, (x * 5 + y * 3 + x / 7) & 15);
    }
  }

  // getimag into "area.$$$" the way windows do it; the file's bytes.
  std::string save(int x1, int y1, int x2, int y2) {
    dos_delete("area.$$$");
    handle = dos_create("area.$$$");
    getimag(x1, y1, x2, y2);
    dos_close(handle);
    return read_file("area.$$$");
  }
  void restore(int x, int y) {
    handle = dos_open("area.$$$");
    putimag(x, y);
    dos_close(handle);
  }
  static int field(const std::string& f, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(f[at]) |
                                (static_cast<uint8_t>(f[at + 1]) << 8));
  }
  // The band records' byte counts.
  static std::vector<int> records(const std::string& f) {
    std::vector<int> n;
    for (size_t at = 4; at + 2 <= f.size(); at += 2 + static_cast<uint16_t>(field(f, at))) {
      n.push_back(static_cast<uint16_t>(field(f, at)));
    }
    return n;
  }
  void blank() {
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 479);
  }
  // The rectangle's pixels as they were, now at (x, y).
  std::string moved(const Pixels& before, int l, int t, int r, int b, int x, int y) {
    for (int yy = t; yy <= b; ++yy) {
      for (int xx = l; xx <= r; ++xx) {
        if (m.screen.get(x + xx - l, y + yy - t) != before[static_cast<size_t>(yy * 640 + xx)]) {
          return "differs at (" + std::to_string(xx) + ", " + std::to_string(yy) + ")";
        }
      }
    }
    return "same";
  }
};

TEST_F(SaveFile, ARectangleThatFitsIsOneBand) {
  std::string f = save(10, 20, 109, 69);
  const unsigned n = imagesize(10, 20, 109, 69);
  EXPECT_EQ(field(f, 0), 1);
  EXPECT_EQ(field(f, 2), 49);
  EXPECT_EQ(f.size(), 6 + n);
  EXPECT_EQ(records(f), std::vector<int>{static_cast<int>(n)});
  EXPECT_EQ(m.bells, 0);
}

TEST_F(SaveFile, OneRowHasBandStepZero) {
  std::string f = save(0, 479, 639, 479);
  EXPECT_EQ(field(f, 0), 1);
  EXPECT_EQ(field(f, 2), 0);
}

TEST_F(SaveFile, TheWholeScreenGoesInSeveralBandsBandZeroOneRowTaller) {
  Pixels before = pixels(m);
  std::string f = save(0, 0, 639, 479);
  const int d = field(f, 0), k = field(f, 2);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(k, 160);
  EXPECT_EQ(records(f), (std::vector<int>{static_cast<int>(imagesize(0, 0, 639, 160)),
                                          static_cast<int>(imagesize(0, 0, 639, 159)),
                                          static_cast<int>(imagesize(0, 0, 639, 158))}));
  for (int n : records(f)) EXPECT_LT(n, 65535);
  blank();
  restore(0, 0);
  EXPECT_EQ(compare(m, before, "whole-screen"), "same");
}

TEST_F(SaveFile, AHeapLimitForcesMoreBands) {
  m.heap.limit = imagesize(0, 0, 639, 60);
  std::string f = save(0, 0, 639, 479);
  EXPECT_GE(field(f, 0), 8);
  for (int n : records(f)) EXPECT_LE(static_cast<unsigned>(n), m.heap.limit);
  EXPECT_EQ(m.heap.in_use(), 0u);
}

TEST_F(SaveFile, ABandThatCannotBeAllocatedEndsTheFileWithOneBell) {
  m.heap.grants_left = 3;  // the trial, band 0 and band 1
  std::string f = save(0, 0, 639, 479);
  EXPECT_EQ(m.bells, 1);
  EXPECT_EQ(field(f, 0), 3) << "the count stays as written";
  ASSERT_EQ(records(f).size(), 2u);
  size_t end = 4;
  for (int n : records(f)) end += 2 + static_cast<size_t>(n);
  EXPECT_EQ(f.size(), end) << "the file ends after the last complete record";
}

TEST_F(SaveFile, NoBandAtAllGivesOneBellAndNoEndlessTrial) {
  m.heap.limit = 0;
  save(0, 0, 639, 479);
  EXPECT_EQ(m.bells, 1);
}

TEST_F(SaveFile, FailedWritesRingForEachField) {
  m.files.faults.write_budget = 0;
  save(0, 0, 99, 9);  // one band: count, step, byte count, block
  EXPECT_EQ(m.bells, 4);
}

TEST_F(SaveFile, PutimagDrawsAtAnotherCorner) {
  Pixels before = pixels(m);
  save(10, 10, 300, 300);
  blank();
  restore(200, 150);
  EXPECT_EQ(moved(before, 10, 10, 300, 300, 200, 150), "same");
}

// Heights with every remainder of h / d under heap limits that force d bands: the bands
// together always give back the whole rectangle.
TEST_F(SaveFile, EveryHeightAndBandCountRoundTrips) {
  for (int h = 1; h <= 23; ++h) {
    for (int rows = 1; rows <= h; ++rows) {
      SCOPED_TRACE(testing::Message() << "height " << h << ", blocks of " << rows << " rows");
      m.heap.limit = imagesize(0, 0, 12, rows - 1);
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) m.screen.set(x, y, (x * 3 + y * 7 + h + rows) & 15);
      }
      Pixels before = pixels(m);
      std::string f = save(3, 5, 15, 5 + h - 1);
      blank();
      restore(3, 5);
      if (f.size() > 4) {
        std::vector<int> n = records(f);
        for (int b : n) EXPECT_LE(b, n[0]) << "no band larger than band 0";
        EXPECT_EQ(moved(before, 3, 5, 15, 5 + h - 1, 3, 5), "same");
      } else {
        EXPECT_GE(m.bells, 1);
      }
    }
  }
}

TEST_F(SaveFile, ATruncatedOrForgedFileIsDrawnOnlyAsFarAsItIsSound) {
  Pixels before = pixels(m);
  const std::string f = save(0, 0, 639, 479);
  const size_t band0 = 4 + 2 + static_cast<size_t>(records(f)[0]);
  auto replay = [&](const std::string& bytes) {
    {
      std::ofstream out("area.$$$", std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    blank();
    restore(0, 0);
  };
  replay(f.substr(0, band0 + 100));
  EXPECT_EQ(moved(before, 0, 0, 639, 160, 0, 0), "same") << "band 0 is whole";
  EXPECT_EQ(getpixel(5, 300), 0u) << "the cut band is not drawn";

  std::string forged = f;
  forged[6] = static_cast<char>(0xFF);  // band 0's block claims another width
  replay(forged);
  EXPECT_EQ(getpixel(5, 5), 0u);

  replay(f.substr(0, 3));
  replay("");
  replay(f.substr(0, band0));
  EXPECT_EQ(moved(before, 0, 0, 639, 160, 0, 0), "same") << "band 0 alone";
}

// What lies off the screen is clipped: the part on the screen comes back, and nothing else is
// drawn.
TEST_F(SaveFile, BandsPartlyOffTheScreenAreDrawnAsFarAsTheyLieOnIt) {
  const Pixels before = pixels(m);
  save(0, 0, 639, 479);
  for (auto [x, y] : {std::pair{600, 400}, std::pair{-600, -400}, std::pair{639, 0},
                      std::pair{0, 479}, std::pair{-639, -479}}) {
    SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
    Pixels expected{};
    for (int yy = std::max(y, 0); yy <= std::min(y + 479, 479); ++yy) {
      for (int xx = std::max(x, 0); xx <= std::min(x + 639, 639); ++xx) {
        expected[static_cast<size_t>(yy * 640 + xx)] =
            before[static_cast<size_t>((yy - y) * 640 + xx - x)];
      }
    }
    blank();
    restore(static_cast<int16_t>(x), static_cast<int16_t>(y));
    EXPECT_EQ(compare(m, expected, "partly-off-the-screen"), "same");
  }
  EXPECT_EQ(m.bells, 0);
}

}  // namespace
}  // namespace kervo::test
