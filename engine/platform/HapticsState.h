#pragma once
// One context's haptics: the sink a front end installs and the impacts played so far. Haptics
// (engine/platform/Haptics.h) plays through the current context's.
#include <cstdint>
#include <utility>

#include "engine/platform/Haptics.h"

namespace bh {

class HapticsState {
  public:
    void play(HapticImpact impact);
    /// Replaces the sink; an empty one removes it.
    void setSink(Haptics::Sink sink) { sink_ = std::move(sink); }
    uint64_t playCount(HapticImpact impact) const { return counts_[slot(impact)]; }
    void resetCounts();

  private:
    static int slot(HapticImpact impact) { return static_cast<int>(impact) % 3; }
    Haptics::Sink sink_;
    uint64_t counts_[3] = {};
};

}  // namespace bh
