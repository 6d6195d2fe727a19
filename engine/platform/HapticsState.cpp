/*
 * Counts each impact before calling the sink, so a throwing sink loses none.
 */
#include "engine/platform/HapticsState.h"

namespace bh {

void HapticsState::play(HapticImpact impact) {
    ++counts_[slot(impact)];
    if (sink_) sink_(impact);
}

void HapticsState::resetCounts() {
    for (auto& c : counts_) c = 0;
}

}  // namespace bh
