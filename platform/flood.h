#pragma once

#include <cstdint>

#include "platform/dos.h"
#include "platform/geometry.h"

// floodfill as both PCs do it: a scanline fill of the 4-connected region around the seed that
// the border colour bounds. Every pixel of the region takes the fill colour, those that held it
// already among them; nothing outside the region changes.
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
//   void paint(int y, int left, int right)   those pixels of row y in the fill colour
//   void reach(uint16_t block)          get and put reach the far block `block` from now on
//   uint8_t get(uint32_t at), void put(uint32_t at, uint8_t value)   a byte of it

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

// The bits of byte `column` that lie in the pixels left..right.
inline uint8_t within(int column, int left, int right) {
  const int first = column * 8;
  unsigned bits = 0xFF;
  if (first < left) bits >>= left - first;
  if (first + 7 > right) bits &= 0xFFu << (first + 7 - right);
  return static_cast<uint8_t>(bits);
}

template <class Screen>
class Fill {
 public:
  Fill(Screen& screen, int seeds) : s_(screen), capacity_(seeds) {}

  void run(int x, int y) {
    push(x, y);
    drain();
    while (dropped_) {
      dropped_ = false;
      look_again();
    }
    clear_marks();
  }

 private:
  static uint32_t mark_at(int y, int column) {
    return static_cast<uint32_t>(y) * kFloodRowBytes + static_cast<uint32_t>(column);
  }
  uint8_t marks(int y, int column) { return s_.get(mark_at(y, column)); }
  // Pixels not yet filled that the fill may enter.
  uint8_t open(int y, int column) {
    return static_cast<uint8_t>(~(s_.border(y, column) | marks(y, column)));
  }

  void push(int x, int y) {
    if (count_ == capacity_) {
      dropped_ = true;
      return;
    }
    const uint32_t at = kFloodMarkBytes + static_cast<uint32_t>(count_++) * kFloodSeedBytes;
    s_.put(at, static_cast<uint8_t>(x));
    s_.put(at + 1, static_cast<uint8_t>(x >> 8));
    s_.put(at + 2, static_cast<uint8_t>(y));
    s_.put(at + 3, static_cast<uint8_t>(y >> 8));
  }
  void drain() {
    int x = 0, y = 0;
    while (pop(&x, &y)) fill_run(x, y);
  }
  bool pop(int* x, int* y) {
    if (count_ == 0) return false;
    const uint32_t at = kFloodMarkBytes + static_cast<uint32_t>(--count_) * kFloodSeedBytes;
    *x = s_.get(at) | s_.get(at + 1) << 8;
    *y = s_.get(at + 2) | s_.get(at + 3) << 8;
    return true;
  }

  // Fills the run of open pixels through (x, y), unless another run took it since its seed was
  // pushed, and pushes a seed for each run of open pixels above and below it.
  void fill_run(int x, int y) {
    const int at = x / 8;
    const unsigned here = open(y, at);
    if ((here & bit(x)) == 0) return;
    // The run ends beside the nearest pixel that is not open on either side, byte by byte.
    int end = at;
    unsigned closed = ~here & (0xFF00u >> (x & 7)) & 0xFF;
    while (closed == 0 && end > 0) closed = ~unsigned{open(y, --end)} & 0xFF;
    const int left = closed == 0 ? 0 : end * 8 + rightmost(closed) + 1;
    end = at;
    closed = ~here & (0x7Fu >> (x & 7));
    while (closed == 0 && end < kFloodRowBytes - 1) closed = ~unsigned{open(y, ++end)} & 0xFF;
    const int right = closed == 0 ? kScreenWidth - 1 : end * 8 + leftmost(closed) - 1;
    const int first = left / 8, last = right / 8;
    for (int c = first; c <= last; ++c) {
      s_.put(mark_at(y, c), static_cast<uint8_t>(marks(y, c) | within(c, left, right)));
    }
    s_.paint(y, left, right);
    if (y < top_) top_ = y;
    if (y > bottom_) bottom_ = y;
    if (first < first_) first_ = first;
    if (last > last_) last_ = last;
    for (int ny = y - 1; ny <= y + 1; ny += 2) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      push_runs(ny, first, last, left, right, false, [&](int c) { return open(ny, c); });
    }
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
      push_runs(y, first, last, 0, kScreenWidth - 1, true, [&](int c) {
        const uint8_t above = y > 0 ? marks(y - 1, c) : 0;
        const uint8_t below = y < kScreenHeight - 1 ? marks(y + 1, c) : 0;
        return static_cast<uint8_t>(open(y, c) & (above | below));
      });
    }
    drain();
  }

  // A seed at the first pixel of each run of the bits that pick gives for bytes first..last of
  // row y, within the pixels left..right; with make_room, the stack is drained when full.
  template <class Pick>
  void push_runs(int y, int first, int last, int left, int right, bool make_room, Pick pick) {
    unsigned before = 0;  // the rightmost bit of the byte before
    for (int c = first; c <= last; ++c) {
      const unsigned bits = pick(c) & within(c, left, right);
      const unsigned starts = bits & ~(bits >> 1 | before << 7);
      before = bits & 1;
      for (unsigned rest = starts; rest != 0;) {
        const int i = leftmost(rest);
        rest &= ~(0x80u >> i);
        if (make_room && count_ == capacity_) drain();
        push(c * 8 + i, y);
      }
    }
  }

  // What the fill marked goes, so that the store is clear for the next fill.
  void clear_marks() {
    for (int y = top_; y <= bottom_; ++y) {
      for (int c = first_; c <= last_; ++c) s_.put(mark_at(y, c), 0);
    }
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
  if (fresh) {
    for (uint32_t i = 0; i < kFloodMarkBytes; ++i) screen.put(i, 0);
  }
  flood::Fill<Screen>(screen, seeds).run(x, y);
}

}  // namespace kervo
