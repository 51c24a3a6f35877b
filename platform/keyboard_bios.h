#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace kervo {

// One keystroke as interrupt 16h function 0 reports it.
struct KeyStroke {
  uint8_t ch;
  uint8_t scan;
  bool operator==(const KeyStroke&) const = default;
};

// The keyboard BIOS's type-ahead buffer (15 keystrokes, as the BIOS keeps them) fed from the
// host's own queue as it empties, so that no keystroke typed ahead is lost; and the state of
// the DOS console read, which hands the scan code of an extended key on the read after its 0.
class KeyboardBios {
 public:
  static constexpr size_t kBufferSize = 15;

  void host_type(KeyStroke k) {
    host_queue_.push_back(k);
    refill();
  }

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
};

}  // namespace kervo
