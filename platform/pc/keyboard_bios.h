#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/pc/bios_keys.h"

namespace kervo {

class MouseDriver;

// The keyboard BIOS's type-ahead buffer (15 keystrokes, as the BIOS keeps them) fed from the
// host's own queue as it empties, so that no keystroke typed ahead is lost; the BIOS's
// Alt+number entry; and the state of the DOS console read, which hands the scan code of an
// extended key on the read after its 0. With the machine's mouse driver given, a keystroke
// typed after a click that the program has not yet seen stays in the host's queue until it has:
// a program polling flat out would have seen the click first.
class KeyboardBios {
 public:
  static constexpr size_t kBufferSize = 15;

  explicit KeyboardBios(const MouseDriver* mouse = nullptr) : mouse_(mouse) {}

  // A keystroke made by the host itself, such as a character of the desktop's text.
  void host_type(KeyStroke k);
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
  // Takes into the buffer what may now come: called once the driver has reported or dropped
  // button changes.
  void refill();

 private:
  struct Typed {
    KeyStroke k;
    uint64_t after_click;  // the driver's last click end when it was typed
  };
  bool may_pass(const Typed& t) const;
  const MouseDriver* mouse_;
  std::deque<KeyStroke> buffer_;
  std::deque<Typed> host_queue_;
  int console_scan_ = -1;
  // The code typed so far in an Alt+number entry; the byte wraps as the BIOS's does.
  uint8_t alt_code_ = 0;
};

}  // namespace kervo
