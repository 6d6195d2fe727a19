#pragma once
// The master volume of the game's audio (a world system: world.system<bh::AudioListener>()),
// 0 silent to 1 full. The static calls work on the current world. Full-screen ads set it to 0
// while they are up and put it back after.
#include "engine/core/World.h"

namespace bh {

class AudioListener : public WorldSystem {
  public:
    explicit AudioListener(World&) {}

    /// The current world's master volume (1 when there is no world).
    static float volume();
    /// Sets it, clamped to [0, 1]; a value that is not a number reads as 1.
    static void setVolume(float v);

    float value = 1.0f;
    /// Times the volume was set, for tests and the driver.
    int changes = 0;
};

}  // namespace bh
