#include "platform/pc/colour_registers.h"

namespace kervo {

namespace {

// Standard VGA start-up values: registers 0..63 follow the EGA rgbRGB bit layout
// (bit 2/5 red, bit 1/4 green, bit 0/3 blue at 2/3 and 1/3 intensity); the rest stay black
// here, since nothing in this mode shows them unless they are loaded.
ColourRegisters::Rgb ega_colour(int n) {
  auto c = [n](int hi, int lo) {
    return static_cast<uint8_t>(42 * ((n >> hi) & 1) + 21 * ((n >> lo) & 1));
  };
  return {c(2, 5), c(1, 4), c(0, 3)};
}

// The default 16-colour palette of the 640 x 480 mode: pixel value -> DAC register.
constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

uint8_t scale6to8(uint8_t c) {
  return static_cast<uint8_t>((c << 2) | (c >> 4));
}

}  // namespace

void ColourRegisters::reset() {
  for (int i = 0; i < 256; ++i)
    regs_[static_cast<size_t>(i)] = i < 64 ? ega_colour(i) : Rgb{0, 0, 0};
  palette_ = kDefaultPalette;
  mask_ = 0xFF;
  write_index_ = 0;
  component_ = 0;
  ++generation_;
}

void ColourRegisters::write_port(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C6:
      mask_ = value;
      break;
    case 0x3C8:
      write_index_ = value;
      component_ = 0;
      break;
    case 0x3C9: {
      Rgb& r = regs_[write_index_];
      uint8_t v = value & 0x3F;
      if (component_ == 0) r.r = v;
      if (component_ == 1) r.g = v;
      if (component_ == 2) r.b = v;
      if (++component_ == 3) {
        component_ = 0;
        ++write_index_;
      }
      break;
    }
    default:
      return;
  }
  ++generation_;
}

uint32_t ColourRegisters::argb(int pixel) const {
  Rgb c = regs_[static_cast<size_t>(palette(pixel) & mask_)];
  return 0xFF000000u | (uint32_t{scale6to8(c.r)} << 16) | (uint32_t{scale6to8(c.g)} << 8) |
         scale6to8(c.b);
}

}  // namespace kervo
