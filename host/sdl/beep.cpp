#include "host/sdl/beep.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kervo {

namespace {

constexpr int kToneHz = 880;
constexpr int kBeepMs = 120;
constexpr int16_t kLevel = 4000;

// Without a sound card ALSA, and sndio falling back on it, fill stderr with complaints before
// they fail, so only sound servers are tried then, unless the user chose a driver.
void prefer_quiet_drivers() {
  if (SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr || access("/dev/snd", F_OK) == 0) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    // "disk" would write the sound to a file and "dummy" play nothing.
    if (std::strcmp(name, "alsa") == 0 || std::strcmp(name, "sndio") == 0 ||
        std::strcmp(name, "disk") == 0 || std::strcmp(name, "dummy") == 0)
      continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

}  // namespace

SdlBeeper::~SdlBeeper() {
  if (state_ == State::Open) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlBeeper::open() {
  prefer_quiet_drivers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  return true;
}

void SdlBeeper::beep() {
  if (state_ == State::Unopened) state_ = open() ? State::Open : State::Unavailable;
  if (state_ != State::Open) return;
  // Beeps while one sounds would only pile up behind it.
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  std::vector<int16_t> tone(static_cast<size_t>(rate_ * kBeepMs / 1000));
  const int half_period = rate_ / kToneHz / 2;
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = (static_cast<int>(i) / half_period) % 2 == 0 ? kLevel : -kLevel;
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  playing_ = true;
}

void SdlBeeper::settle() {
  if (!playing_ || SDL_GetQueuedAudioSize(device_) > 0) return;
  SDL_PauseAudioDevice(device_, 1);
  playing_ = false;
}

}  // namespace kervo
