#pragma once
// The game's audio under full-screen ads: the first ad that goes up saves the master volume
// under "AudioListenerVolume" and mutes; an ad that goes up while another has muted saves
// nothing (it would save 0); when the last one goes, the saved volume comes back. Each format
// mutes and restores at most once per ad, so a reward followed by a hidden notification
// restores once.
#include <string_view>

class AdAudioMute {
  public:
    static constexpr std::string_view AudioListenerVolume = "AudioListenerVolume";

    /// `who`: one bit per format (see ApplovinAdManager).
    static void mute(unsigned who);
    static void restore(unsigned who);
    static bool muted() { return holders_ != 0; }
    static unsigned holders() { return holders_; }
    /// Forgets every holder without touching the volume (a new manager, a new world).
    static void reset() { holders_ = 0; }

  private:
    static inline unsigned holders_ = 0;
};
