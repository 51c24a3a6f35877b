#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "platform/geometry.h"

// floodfill as both PCs do it: a scanline fill of the 4-connected region around the seed that
// the border colour bounds. Every pixel of the region takes the fill colour, those that held it
// already among them; nothing outside the region changes. It goes by runs: a seed is a piece of
// a row beside a run just filled, and the row the seed came from is looked at again only where
// the run found reaches past the seed. A run with the ends of its seed, as most are inside a
// shape, is filled without a look for them.
//
// Its limits, the same on both PCs:
// - A seed off the screen or on the border colour fills nothing, and rings nothing.
// - The fill works in a store of far memory (far_alloc): a mark for each pixel it has filled,
//   then a stack of seeds. The first fill that can have the store keeps it for the later ones.
//   While none can be had, a fill paints nothing and rings the bell once; the next one asks
//   again.
// - With its store, a fill cannot run out of memory. A seed that finds the stack full is
//   dropped; when the stack is empty the fill looks again, around what it has filled, for the
//   pixels of the region that are left, until there are none. The fill is complete either way.
//
// Each PC gives the fill a Screen, called a byte (8 pixels, the leftmost in bit 7) at a time:
//   uint8_t border(int y, int column)   the pixels 8 * column to 8 * column + 7 of row y: a bit
//                                       set where the pixel holds the border colour
//   void paint(int y, int first, int last, uint8_t first_bits, uint8_t last_bits)   bytes first
//                                       to last of row y in the fill colour: of byte first only
//                                       the pixels of first_bits, of byte last those of last_bits
//                                       (of both when they are one byte), those between whole
//   void reach(uint16_t block)          the calls below reach the far block `block` from now on
//   uint8_t get(uint32_t at), void put(uint32_t at, uint8_t value)   a byte of it
//   uint32_t get32(uint32_t at), void put32(uint32_t at, uint32_t value)   4 bytes of it, the
//                                       lowest first
//   void clear(uint32_t at, int bytes, int rows)   bytes bytes from `at` on set to 0, and as
//                                       many in each of the rows - 1 rows of marks after (rows
//                                       1 or more; a row of marks is kFloodRowBytes)

namespace kervo {

constexpr int kFloodRowBytes = kScreenWidth / 8;
constexpr uint32_t kFloodMarkBytes = uint32_t{kFloodRowBytes} * kScreenHeight;
constexpr int kFloodSeeds = 4096;
constexpr uint32_t kFloodSeedBytes = 4;
constexpr uint32_t kFloodStoreBytes = kFloodMarkBytes + kFloodSeeds * kFloodSeedBytes;
static_assert(kScreenWidth % 8 == 0, "a row is whole bytes of marks");
static_assert(kFloodStoreBytes < 0x10000, "the store is one block that a segment reaches");

// The fill's store from one fill to the next: its far block, 0 until a fill has had it. Between
// fills every mark in it is clear.
struct FloodStore {
  uint16_t block = 0;
};

namespace flood {

inline uint8_t bit(int x) {
  return static_cast<uint8_t>(0x80 >> (x & 7));
}

// The place, 0 to 7 from the left, of the leftmost and of the rightmost pixel set in a byte
// that has one.
static_assert(sizeof(unsigned) == 4);
inline int leftmost(unsigned bits) {
  return __builtin_clz(bits) - 24;
}
inline int rightmost(unsigned bits) {
  return 7 - __builtin_ctz(bits);
}

template <class Screen>
class Fill {
 public:
  Fill(Screen& screen, int seeds) : s_(screen), capacity_(seeds) {}

  void run(int x, int y) {
    push({y, x, x, 0});
    drain();
    while (dropped_) {
      dropped_ = false;
      look_again();
    }
    clear_marks();
  }

 private:
  // A seed: the pixels left..right of row y, where each open pixel is filled with the whole run
  // it lies in. With dir +1 or -1, the seed came from a run filled in row y - dir that covers
  // left..right; with dir 0, from no row.
  struct Seed {
    int y, left, right, dir;
  };
  static_assert(kScreenWidth <= 1 << 10 && kScreenHeight <= 1 << 9, "a seed packs in 4 bytes");
  static uint32_t pack(const Seed& s) {
    return static_cast<uint32_t>(s.left) | static_cast<uint32_t>(s.right) << 10 |
           static_cast<uint32_t>(s.y) << 20 | static_cast<uint32_t>(s.dir + 1) << 29;
  }
  static Seed unpack(uint32_t v) {
    return {static_cast<int>(v >> 20 & 0x1FF), static_cast<int>(v & 0x3FF),
            static_cast<int>(v >> 10 & 0x3FF), static_cast<int>(v >> 29) - 1};
  }

  // The pixels left..right of a row, filled.
  struct Run {
    int left, right;
  };

  static uint32_t mark_at(int y, int column) {
    return static_cast<uint32_t>(y) * kFloodRowBytes + static_cast<uint32_t>(column);
  }
  uint8_t marks(int y, int column) { return s_.get(mark_at(y, column)); }
  // Pixels not yet filled that the fill may enter.
  uint8_t open(int y, int column) {
    return static_cast<uint8_t>(~(s_.border(y, column) | marks(y, column)));
  }

  void push(const Seed& s) {
    if (count_ == capacity_) {
      dropped_ = true;
      return;
    }
    s_.put32(kFloodMarkBytes + static_cast<uint32_t>(count_++) * kFloodSeedBytes, pack(s));
  }
  // A seed for the pixels left..right of row y, if that row is on the screen. Out of line: most
  // runs push none, and the fill's loop keeps its registers.
  [[gnu::noinline]] void push_row(int y, int left, int right, int dir) {
    if (y >= 0 && y < kScreenHeight) push({y, left, right, dir});
  }
  void drain() {
    while (count_ > 0) {
      --count_;
      fill_seed(
          unpack(s_.get32(kFloodMarkBytes + static_cast<uint32_t>(count_) * kFloodSeedBytes)));
    }
  }

  // Each run of open pixels that the seed's pixels meet, left to right. The row beyond the last
  // run is filled next without the stack: the common case of a run below a run.
  void fill_seed(Seed s) {
    for (;;) {
      // A run with the ends of the seed's pixels, the common case inside a shape, is filled
      // without a look for them; it has no seeds but the row beyond. Its bytes are those of the
      // run the seed came from, and of its rows only the last can be past the bounds.
      if (s.dir != 0) {
        const int from = s.y;
        while (s.y >= 0 && s.y < kScreenHeight && same_ends(s.y, {s.left, s.right})) {
          fill(s.y, {s.left, s.right});
          s.y += s.dir;
        }
        if (s.y != from) take_row(s.y - s.dir);
        if (s.y < 0 || s.y >= kScreenHeight) return;
      }
      const Seed seed = s;
      const int dir = seed.dir == 0 ? 1 : seed.dir;
      bool beyond = false;
      for (int x = seed.left; x <= seed.right;) {
        int c = x >> 3;
        const int last = seed.right >> 3;
        unsigned here = open(seed.y, c);
        unsigned bits = here & (0xFFu >> (x & 7));
        while (bits == 0 && c < last) bits = here = open(seed.y, ++c);
        if (bits == 0) break;
        x = c * 8 + leftmost(bits);
        if (x > seed.right) break;
        const Run run = fill_run(seed.y, x, here);
        if (seed.dir == 0 || run.left < seed.left || run.right > seed.right) {
          push_sides(seed, run);
        }
        x = run.right + 2;  // the pixel after the run is not open
        if (x <= seed.right) {
          push_row(seed.y + dir, run.left, run.right, dir);
        } else {
          s = {seed.y + dir, run.left, run.right, dir};
          beyond = true;
        }
      }
      if (!beyond) return;
    }
  }

  // Whether the run of open pixels through run.left in row y has the run's ends: the run's
  // pixels open and those beside it not, a byte at a time, those in the bytes of the run with its
  // own pixels.
  bool same_ends(int y, const Run& run) {
    const int first = run.left >> 3, last = run.right >> 3;
    if ((run.left & 7) == 0 && run.left > 0 && (open(y, first - 1) & 1) != 0) return false;
    if ((run.right & 7) == 7 && run.right < kScreenWidth - 1 && (open(y, last + 1) & 0x80) != 0) {
      return false;
    }
    unsigned want = 0xFFu >> (run.left & 7), look = (want << 1 | want) & 0xFF;
    for (int c = first; c < last; ++c, want = look = 0xFF) {
      if ((open(y, c) & look) != want) return false;
    }
    const unsigned right_bits = 0xFFu << (7 - (run.right & 7)) & 0xFF;
    want &= right_bits;
    look &= right_bits >> 1 | right_bits;
    return (open(y, last) & look) == want;
  }

  // The seeds beside a run that its seed's pixels do not cover, but the row beyond: with no row
  // that the seed came from, the row above; else that row, where the run reaches past the seed.
  [[gnu::noinline]] void push_sides(const Seed& s, const Run& run) {
    if (s.dir == 0) {
      push_row(s.y - 1, run.left, run.right, -1);
      return;
    }
    if (run.left < s.left) push_row(s.y - s.dir, run.left, s.left - 1, -s.dir);
    if (run.right > s.right) push_row(s.y - s.dir, s.right + 1, run.right, -s.dir);
  }

  // Fills the run of open pixels through (x, y), here being the open pixels of x's byte; gives
  // its ends.
  Run fill_run(int y, int x, unsigned here) {
    const int at = x >> 3;
    // The run ends beside the nearest pixel that is not open on either side, byte by byte.
    int end = at;
    unsigned closed = ~here & (0xFF00u >> (x & 7)) & 0xFF;
    while (closed == 0 && end > 0) closed = ~unsigned{open(y, --end)} & 0xFF;
    const int left = closed == 0 ? 0 : end * 8 + rightmost(closed) + 1;
    end = at;
    closed = ~here & (0x7Fu >> (x & 7));
    while (closed == 0 && end < kFloodRowBytes - 1) closed = ~unsigned{open(y, ++end)} & 0xFF;
    const int right = closed == 0 ? kScreenWidth - 1 : end * 8 + leftmost(closed) - 1;
    fill(y, {left, right});
    take_row(y);
    if (left >> 3 < first_) first_ = left >> 3;
    if (right >> 3 > last_) last_ = right >> 3;
    return {left, right};
  }

  // The row of a filled run, in the bounds.
  void take_row(int y) {
    if (y < top_) top_ = y;
    if (y > bottom_) bottom_ = y;
  }

  // The run's pixels of row y, marked and painted. In line: it is most of a row's work.
  [[gnu::always_inline]] void fill(int y, const Run& run) {
    const int left = run.left, right = run.right;
    const int first = left >> 3, last = right >> 3;
    const uint8_t first_bits = static_cast<uint8_t>(0xFFu >> (left & 7));
    const uint8_t last_bits = static_cast<uint8_t>(0xFFu << (7 - (right & 7)));
    uint32_t mark = mark_at(y, first);
    if (first == last) {
      s_.put(mark, static_cast<uint8_t>(s_.get(mark) | (first_bits & last_bits)));
    } else {
      s_.put(mark, static_cast<uint8_t>(s_.get(mark) | first_bits));
      for (int c = first + 1; c < last; ++c) s_.put(++mark, 0xFF);
      ++mark;
      s_.put(mark, static_cast<uint8_t>(s_.get(mark) | last_bits));
    }
    s_.paint(y, first, last, first_bits, last_bits);
  }

  // After dropped seeds: a seed for each run of open pixels above or below a filled one, in the
  // rows and bytes next to those filled; none are beside a filled run, whose ends stopped at the
  // border, the screen's edge or another filled run. Where the stack is full, what it holds is
  // filled first. Seeds dropped meanwhile make another look.
  void look_again() {
    const int from = top_ > 0 ? top_ - 1 : 0;
    const int to = bottom_ < kScreenHeight - 1 ? bottom_ + 1 : kScreenHeight - 1;
    const int first = first_, last = last_;
    for (int y = from; y <= to; ++y) {
      unsigned before = 0;  // the rightmost bit of the byte before
      for (int c = first; c <= last; ++c) {
        const uint8_t above = y > 0 ? marks(y - 1, c) : 0;
        const uint8_t below = y < kScreenHeight - 1 ? marks(y + 1, c) : 0;
        const unsigned bits = open(y, c) & (above | below);
        const unsigned starts = bits & ~(bits >> 1 | before << 7);
        before = bits & 1;
        for (unsigned rest = starts; rest != 0;) {
          const int i = leftmost(rest);
          rest &= ~(0x80u >> i);
          if (count_ == capacity_) drain();
          push({y, c * 8 + i, c * 8 + i, 0});
        }
      }
    }
    drain();
  }

  // What the fill marked goes, so that the store is clear for the next fill.
  void clear_marks() {
    if (bottom_ >= top_) s_.clear(mark_at(top_, first_), last_ - first_ + 1, bottom_ - top_ + 1);
  }

  Screen& s_;
  const int capacity_;
  int count_ = 0;
  bool dropped_ = false;
  // The rows and bytes the filled runs lie in.
  int top_ = kScreenHeight, bottom_ = -1, first_ = kFloodRowBytes, last_ = -1;
};

}  // namespace flood

// The fill from the seed (x, y) on the screen given. seeds, 1 to kFloodSeeds, is how many the
// stack holds: less only in tests.
template <class Screen>
void flood_fill(Screen& screen, FloodStore& store, int x, int y, int seeds = kFloodSeeds) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  if ((screen.border(y, x / 8) & flood::bit(x)) != 0) return;
  const bool fresh = store.block == 0;
  if (fresh) store.block = far_alloc(kFloodStoreBytes);
  if (store.block == 0) {
    bell();  // no memory for the fill
    return;
  }
  screen.reach(store.block);
  if (fresh) screen.clear(0, kFloodRowBytes, kScreenHeight);
  flood::Fill<Screen>(screen, seeds).run(x, y);
}

}  // namespace kervo
