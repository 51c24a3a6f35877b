#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/bios_keys.h"

namespace kervo {

// The keyboard BIOS's type-ahead buffer (15 keystrokes, as the BIOS keeps them) fed from the
// host's own queue as it empties, so that no keystroke typed ahead is lost; the BIOS's
// Alt+number entry; and the state of the DOS console read, which hands the scan code of an
// extended key on the read after its 0.
class KeyboardBios {
 public:
  static constexpr size_t kBufferSize = 15;

  // A keystroke made by the host itself, such as a character of the desktop's text.
  void host_type(KeyStroke k) {
    host_queue_.push_back(k);
    refill();
  }
  // A key pressed with the modifier that decides its code, taken as the BIOS takes it: a keypad
  // digit under Alt adds to the Alt+number entry, any other key ends the entry and types what
  // the BIOS reports for it, if anything.
  void host_press(PcKey key, Modifier mod);
  // Alt let go: the entry's character code, modulo 256, is typed with scan code 0; a code of 0
  // (no digit at all, or a multiple of 256) types nothing.
  void host_alt_released();

  bool empty() const { return buffer_.empty(); }
  const KeyStroke& front() const { return buffer_.front(); }
  KeyStroke pop();
  // DOS 07h: -1 when it would have to wait.
  int console_read();
  bool console_has_pending() const { return console_scan_ >= 0; }
  size_t waiting() const { return buffer_.size() + host_queue_.size(); }

 private:
  void refill();
  std::deque<KeyStroke> buffer_;
  std::deque<KeyStroke> host_queue_;
  int console_scan_ = -1;
  // The code typed so far in an Alt+number entry; the byte wraps as the BIOS's does.
  uint8_t alt_code_ = 0;
};

}  // namespace kervo
