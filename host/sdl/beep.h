#pragma once

#include <SDL.h>

namespace kervo {

// The PC speaker's beep through the desktop's sound, opened at the first beep. Without a
// sound device the beep is silently left out; nothing here waits for the sound.
class SdlBeeper {
 public:
  ~SdlBeeper();
  void beep();
  // Pauses the device once the beep has played, so that it does not keep a thread busy.
  void settle();

 private:
  bool open();

  enum class State { Unopened, Open, Unavailable } state_ = State::Unopened;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  bool playing_ = false;
};

}  // namespace kervo
