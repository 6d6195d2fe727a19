#pragma once
// The game's short sound effects in the window: synthesised once at start-up (no sound files),
// queued on SDL's default audio device when the game asks for one (game/ui/Sound_Manager.h) and
// scaled by the master volume (bh::AudioListener, which full-screen ads mute). A machine with no
// audio device plays nothing and says so once in the log.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "game/ui/Sound_Manager.h"

namespace desktop {

class SoundEffects {
  public:
    static constexpr int kRate = 44100;  ///< samples a second, mono, signed 16-bit

    /// Opens the device, makes the effects and installs the game's sink.
    SoundEffects();
    /// Removes the sink and closes the device.
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    bool hasDevice() const { return device_ != 0; }
    void play(Sound_Manager::Effect effect);

  private:
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
    std::vector<int16_t> clips_[Sound_Manager::kEffects];
    std::vector<int16_t> scaled_;
};

}  // namespace desktop
