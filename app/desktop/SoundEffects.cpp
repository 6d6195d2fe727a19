#include "app/desktop/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/AudioListener.h"
#include "engine/platform/Log.h"

namespace desktop {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// One tone: frequency gliding from f0 to f1 hertz over `seconds`, a sine with a little of its
/// octave, a 5 ms attack and an exponential decay; added into `out` from `start` seconds on.
void tone(std::vector<int16_t>& out, double start, double seconds, double f0, double f1,
          double gain) {
    const size_t from = static_cast<size_t>(start * SoundEffects::kRate);
    const size_t n = static_cast<size_t>(seconds * SoundEffects::kRate);
    if (out.size() < from + n) out.resize(from + n, 0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SoundEffects::kRate;
        const double f = f0 + (f1 - f0) * (t / seconds);
        phase += 2 * kPi * f / SoundEffects::kRate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-5.0 * t / seconds);
        const double v = (std::sin(phase) + 0.3 * std::sin(2 * phase)) * env * gain;
        const int s = out[from + i] + static_cast<int>(v * 32767.0 / 1.3);
        out[from + i] = static_cast<int16_t>(std::clamp(s, -32767, 32767));
    }
}

std::vector<int16_t> make(Sound_Manager::Effect e) {
    std::vector<int16_t> c;
    using E = Sound_Manager::Effect;
    switch (e) {
        case E::CoinPickUp:  // two bright steps up
            tone(c, 0.0, 0.07, 988, 988, 0.35);
            tone(c, 0.06, 0.12, 1319, 1319, 0.35);
            break;
        case E::ItemStacked:  // a short soft pop
            tone(c, 0.0, 0.06, 520, 380, 0.3);
            break;
        case E::PaymentTick:  // a tiny tick, quiet: it comes many times a second
            tone(c, 0.0, 0.025, 1800, 1600, 0.12);
            break;
        case E::Unlock:  // a rising sweep with a chime on top
            tone(c, 0.0, 0.25, 440, 880, 0.3);
            tone(c, 0.18, 0.3, 1319, 1319, 0.25);
            break;
        case E::LevelComplete:  // a little fanfare: C E G C
            tone(c, 0.0, 0.16, 523, 523, 0.35);
            tone(c, 0.14, 0.16, 659, 659, 0.35);
            tone(c, 0.28, 0.16, 784, 784, 0.35);
            tone(c, 0.42, 0.5, 1047, 1047, 0.4);
            break;
        case E::Button:  // a click
            tone(c, 0.0, 0.03, 900, 700, 0.25);
            break;
        case E::Count:
            break;
    }
    return c;
}

}  // namespace

SoundEffects::SoundEffects() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        bh::Log::warning(std::string("no sound: the audio system did not start: ") +
                         SDL_GetError());
        return;
    }
    audioStarted_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        bh::Log::warning(std::string("no sound: no audio device: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < Sound_Manager::kEffects; ++i)
        clips_[i] = make(static_cast<Sound_Manager::Effect>(i));
    SDL_PauseAudioDevice(device_, 0);
    Sound_Manager::setSink([this](Sound_Manager::Effect e) { play(e); });
}

SoundEffects::~SoundEffects() {
    Sound_Manager::setSink({});
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundEffects::play(Sound_Manager::Effect effect) {
    if (!device_ || effect >= Sound_Manager::Effect::Count) return;
    const std::vector<int16_t>& clip = clips_[static_cast<int>(effect)];
    const float volume = std::clamp(bh::AudioListener::volume(), 0.0f, 1.0f);
    if (clip.empty() || volume <= 0) return;
    // Effects do not pile up behind each other: more than a tenth of a second queued is
    // dropped, so the newest one is heard when it happens.
    if (SDL_GetQueuedAudioSize(device_) > kRate / 10 * sizeof(int16_t))
        SDL_ClearQueuedAudio(device_);
    scaled_.resize(clip.size());
    for (size_t i = 0; i < clip.size(); ++i)
        scaled_[i] = static_cast<int16_t>(static_cast<float>(clip[i]) * volume);
    SDL_QueueAudio(device_, scaled_.data(), static_cast<Uint32>(scaled_.size() * sizeof(int16_t)));
}

}  // namespace desktop
