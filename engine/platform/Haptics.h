#pragma once
// Haptics: the three impacts the game plays (light, medium, rigid). A front end installs a sink
// that turns them into what the device has (the desktop: a gamepad's rumble); with no sink an
// impact is only counted. The sink and counts are the current engine context's
// (engine/platform/HapticsState.h). Main thread only.
#include <cstdint>
#include <functional>

namespace bh {

enum class HapticImpact : uint8_t { Light, Medium, Rigid };

class Haptics {
  public:
    using Sink = std::function<void(HapticImpact)>;

    static void Play(HapticImpact impact);
    /// Replaces the sink; an empty one removes it.
    static void setSink(Sink sink);
    /// Impacts of a kind played since start (or since resetCounts), for tests and tools.
    static uint64_t playCount(HapticImpact impact);
    static void resetCounts();
};

}  // namespace bh
