#pragma once

#include <cstdint>

namespace kervo {

class Machine;

// Buttons pressed within this long of each other are pressed together, as people press both:
// the program sees both (3), not whichever the desktop happened to send first.
constexpr uint64_t kPressedTogetherUs = 50'000;

// A desktop's mouse as the machine's mouse driver sees it, whichever host it comes through:
// every press and release in order, where it happened, in screen pixels.
class HostMouse {
 public:
  void moved(Machine& m, int x, int y);
  // The buttons held now (the driver's mask) at screen pixel (x, y). Returns whether the hand
  // went from no button to some or back, where a host takes or lets go of the pointer.
  bool buttons(Machine& m, int held, int x, int y);
  // One button's bit pressed or let go at (x, y).
  bool button(Machine& m, int bit, bool pressed, int x, int y) {
    return buttons(m, pressed ? held_ | bit : held_ & ~bit, x, y);
  }
  // A window without focus gets no releases, so the buttons held are let go.
  bool focus_lost(Machine& m) { return buttons(m, 0, x_, y_); }
  int held() const { return held_; }
  // The last change pressed a button, and the host has not yet waited for a second button
  // pressed together with it (for up to kPressedTogetherUs, ending at a release).
  bool pressing() const { return pressing_; }
  void waited_for_companions() { pressing_ = false; }

 private:
  int held_ = 0;
  bool pressing_ = false;
  int x_ = -1, y_ = -1;
};

}  // namespace kervo
