#pragma once

#include <cstdint>

#include "platform/pc/colour_registers.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/far_memory.h"
#include "platform/pc/framebuffer.h"
#include "platform/pc/graphics_surface.h"
#include "platform/pc/heap.h"
#include "platform/pc/host.h"
#include "platform/pc/keyboard_bios.h"
#include "platform/pc/mouse_driver.h"

namespace kervo {

// One emulated PC: the devices the program's DOS, BIOS, driver and graphics calls reach. The
// free functions of graphics.h, dos.h and regs.h act on the current machine, the one most
// recently made that still exists; tests make a fresh one each.
class Machine {
 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Framebuffer screen;
  GraphicsSurface graphics{screen};
  ColourRegisters colours;
  MouseDriver mouse;
  KeyboardBios keyboard{&mouse};
  DosFiles files;
  Heap heap;
  FarMemory far;

  bool screen_open = false;
  int bells = 0;
  // Drawing operations made while the pointer was visible; the program keeps this at 0.
  int drawn_with_pointer_visible = 0;

  // Reading a key keeps the program in its loop over the keyboard and the buttons: a poll of the
  // keyboard that finds a key waiting, before or after the host's events, is no look away from
  // the mouse.
  void poll(PollKind kind) {
    const bool key_read = kind == PollKind::Keyboard && !keyboard.empty();
    if (!key_read) mouse.program_polls(kind == PollKind::Buttons);
    host.poll(*this, kind);
    keyboard.refill();
    if (kind == PollKind::Keyboard && !key_read && !keyboard.empty()) mouse.program_reads_key();
  }
  uint32_t ticks();
  void note_drawing() {
    if (mouse.visible()) ++drawn_with_pointer_visible;
  }
  void bell();
  [[noreturn]] void exit(int status);
  // The window was closed or a signal came: delete the save files still on disk, leave the
  // graphics mode and end with status 0.
  [[noreturn]] void end_from_outside();

  // The frame as shown: pixel values through palette and registers, with the pointer composed
  // over them. out has room for area's pixels, stride pixels a row.
  void compose(const Rect& area, uint32_t* out, size_t stride) const;

 private:
  Machine* previous_;
};

Machine& machine();

}  // namespace kervo
