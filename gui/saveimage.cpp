#include <cstdint>

#include "gui/gui.h"
#include "platform/dos.h"
#include "platform/graphics.h"

int16_t handle = -1;

namespace {

bool put16(int16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF),
                              static_cast<unsigned char>((v >> 8) & 0xFF)};
  return dos_write(handle, b, 2) == 2;
}

bool get16(int16_t* v) {
  unsigned char b[2];
  if (dos_read(handle, b, 2) != 2) return false;
  *v = static_cast<int16_t>(b[0] | (b[1] << 8));
  return true;
}

// Band j's first row; band 0 is the one taller than the rest.
int bandtop(int j, int y1, int k) {
  return j == 0 ? y1 : y1 + j * k + 1;
}

// With k = h / d, the last band runs to y2 so that the bands cover the whole rectangle. Its
// k + h % d - 1 rows must be at least one and no more than band 0's k + 1, or it would need a
// block larger than the one the trial allocation measured.
bool bandsfit(int16_t d, int16_t h) {
  if (d == 1) return true;
  const int16_t k = h / d, rem = h % d;
  return k >= 1 && rem <= 2 && k + rem >= 2;
}

// Whether a w x h block is what the layout of d bands with step k puts at band j, w0 being band
// 0's width: band 0 is k + 1 rows, a middle band k rows, and the last band runs to the bottom of
// the rectangle, so it has at least one row, no more than band 0, and makes a height h with
// h / d = k. The rectangle stays within the 16-bit heights getimag works with.
bool inlayout(int j, int d, int k, int w0, int w, int h) {
  if (d < 1 || k < (d == 1 ? 0 : 1) || w < 1 || w != w0) return false;
  const int top = bandtop(j, 0, k);
  if (top + h > INT16_MAX) return false;
  if (j == 0) return h == k + 1;
  if (j < d - 1) return h == k;
  return h >= 1 && h <= k + 1 && (top + h) / d == k;
}

// A band that the heap cannot hold now is read into far memory instead, as areasave keeps pixels
// it cannot put in a file, rather than lost: the whole record, then its width and height when
// its header agrees with its size.
bool readfar(uint16_t block, unsigned n, int* w, int* h) {
  uint8_t part[256];
  for (unsigned at = 0; at < n;) {
    const unsigned count = n - at < sizeof part ? n - at : sizeof part;
    if (dos_read(handle, part, count) != static_cast<long>(count)) return false;
    far_put(block, at, part, count);
    at += count;
  }
  if (n < 4) return false;
  far_get(block, 0, part, 4);
  return imagedims(part, n, w, h);
}

// Draws such a band a row at a time, each row in pieces of at most a screen's width.
void drawfar(uint16_t block, int x, int top, int w, int h) {
  constexpr int kPiece = 640;
  uint8_t row[4 + kPiece / 2];
  const unsigned rowbytes = static_cast<unsigned>((w + 1) / 2);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; c += kPiece) {
      const int pw = w - c < kPiece ? w - c : kPiece;
      const unsigned bytes = static_cast<unsigned>((pw + 1) / 2);
      row[0] = static_cast<uint8_t>(pw & 0xFF);
      row[1] = static_cast<uint8_t>(pw >> 8);
      row[2] = 1;
      row[3] = 0;
      far_get(block, 4 + rowbytes * static_cast<unsigned>(r) + static_cast<unsigned>(c / 2),
              row + 4, bytes);
      putimage(x + c, top + r, row, COPY_PUT, 4 + bytes);
    }
  }
}

}  // namespace

bool getimag(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int16_t h = y2 - y1 + 1;
  int16_t d = 1, k = y2 - y1;
  for (;;) {
    if (d > h) {
      bell();  // not even the smallest band can be had
      return false;
    }
    if (bandsfit(d, h)) {
      const unsigned s = d == 1 ? imagesize(x1, y1, x2, y2) : imagesize(x1, y1, x2, y1 + k);
      void* trial = s == 0xFFFF ? nullptr : mem_alloc(s);
      mem_free(trial);
      if (trial != nullptr) break;
    }
    ++d;
    k = h / d;
  }

  const long start = dos_seek(handle, 0, 1);
  long length = 4;
  bool whole = start >= 0;
  if (!put16(d)) {
    bell();
    whole = false;
  }
  if (!put16(k)) {
    bell();
    whole = false;
  }
  for (int16_t j = 0; j < d; ++j) {
    const int top = bandtop(j, y1, k);
    const int bottom = j == d - 1 ? y2 : static_cast<int16_t>(y1 + (j + 1) * k);
    const unsigned n = imagesize(x1, top, x2, bottom);
    void* block = mem_alloc(n);
    if (block == nullptr) {
      bell();
      return false;
    }
    getimage(x1, top, x2, bottom, block);
    if (!put16(static_cast<int16_t>(n))) {
      bell();
      whole = false;
    }
    if (dos_write(handle, block, n) != static_cast<long>(n)) {
      bell();
      whole = false;
    }
    mem_free(block);
    length += 2 + static_cast<long>(n);
  }
  // DOSBox may count bytes as written that its full host disk then could not keep; the file's
  // length tells.
  if (whole && dos_seek(handle, 0, 2) != start + length) {
    bell();
    whole = false;
  }
  return whole;
}

// The file is untrusted: drawing stops at the first band record that is short, or whose block
// disagrees with its byte count or with the place the file's own layout gives the band. What lies
// off the screen of a sound band is clipped, as putimage clips.
bool putimag(int16_t x1, int16_t y1) {
  int16_t d = 1, k = 0;
  get16(&d);
  get16(&k);
  if (d < 1) return false;
  int w0 = 0;
  for (int j = 0; j < d; ++j) {
    int16_t field = 0;
    if (!get16(&field)) return false;
    const unsigned n = static_cast<uint16_t>(field);
    // The heap may give less now than when the file was written.
    void* block = mem_alloc(n);
    uint16_t spare = 0;
    if (block == nullptr) {
      bell();
      spare = far_alloc(n);
      if (spare == 0) return false;
    }
    int w = 0, h = 0;
    bool sound = block != nullptr ? dos_read(handle, block, n) == static_cast<long>(n) &&
                                        imagedims(block, n, &w, &h)
                                  : readfar(spare, n, &w, &h);
    if (j == 0) w0 = w;
    const int top = bandtop(j, y1, k);
    sound = sound && inlayout(j, d, k, w0, w, h);
    if (sound && block != nullptr) putimage(x1, top, block, COPY_PUT, n);
    if (sound && block == nullptr) drawfar(spare, x1, top, w, h);
    mem_free(block);
    if (spare != 0) far_free(spare);
    if (!sound) return false;
  }
  return true;
}
