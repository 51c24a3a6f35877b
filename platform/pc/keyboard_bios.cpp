/*
 * Passes keystrokes in order from the host's queue to the BIOS buffer, where the program reads
 * them. One typed after a click the mouse driver has not finished with waits, and so do those
 * behind it; refill runs after each new keystroke and each pop to move what may pass.
 */
#include "platform/pc/keyboard_bios.h"

#include "platform/pc/mouse_driver.h"

namespace kervo {

void KeyboardBios::host_type(KeyStroke k) {
  host_queue_.push_back({k, mouse_ != nullptr ? mouse_->last_click_end() : 0});
  refill();
}

bool KeyboardBios::may_pass(const Typed& t) const {
  return mouse_ == nullptr || t.after_click <= mouse_->last_done();
}

void KeyboardBios::refill() {
  while (buffer_.size() < kBufferSize && !host_queue_.empty() && may_pass(host_queue_.front())) {
    buffer_.push_back(host_queue_.front().k);
    host_queue_.pop_front();
  }
}

void KeyboardBios::host_press(PcKey key, Modifier mod) {
  if (mod == Modifier::Alt) {
    if (auto digit = keypad_digit(key)) {
      // The cast wraps at 256: digits 3, 2, 1 give 3, 32, then 321 - 256 = 65.
      alt_code_ = static_cast<uint8_t>(alt_code_ * 10 + *digit);
      return;
    }
  }
  alt_code_ = 0;
  if (auto k = bios_key(key, mod)) host_type(*k);
}

void KeyboardBios::host_alt_released() {
  if (alt_code_ != 0) host_type({alt_code_, 0});
  alt_code_ = 0;
}

KeyStroke KeyboardBios::pop() {
  KeyStroke k = buffer_.front();
  buffer_.pop_front();
  refill();
  return k;
}

int KeyboardBios::console_read() {
  if (console_scan_ >= 0) {
    int s = console_scan_;
    console_scan_ = -1;
    return s;
  }
  if (buffer_.empty()) return -1;
  KeyStroke k = pop();
  // DOS keeps a pending scan code only when it is not 0, so a (0, 0) keystroke takes one read.
  if (k.ch == 0 && k.scan != 0) console_scan_ = k.scan;
  return k.ch;
}

}  // namespace kervo
