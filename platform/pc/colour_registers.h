#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kervo {

// The VGA's 256 DAC registers (three 6-bit components each), the 16-entry palette that maps a
// pixel value to a register, and the port interface at 3C6h, 3C8h and 3C9h.
class ColourRegisters {
 public:
  struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
  };

  ColourRegisters() { reset(); }
  void reset();

  void write_port(uint16_t port, uint8_t value);

  Rgb reg(int index) const { return regs_[static_cast<size_t>(index & 0xFF)]; }
  int palette(int pixel) const { return palette_[static_cast<size_t>(pixel & 0x0F)]; }
  uint8_t pixel_mask() const { return mask_; }
  // The 8-bit colour a pixel value shows as, through mask, palette and register.
  uint32_t argb(int pixel) const;

  // Counts every change of what a pixel value shows, so a host knows to redraw everything.
  unsigned generation() const { return generation_; }

 private:
  std::array<Rgb, 256> regs_{};
  std::array<uint8_t, 16> palette_{};
  uint8_t mask_ = 0xFF;
  uint8_t write_index_ = 0;
  int component_ = 0;
  unsigned generation_ = 0;
};

}  // namespace kervo
