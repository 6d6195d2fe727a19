/*
 * Reads and sets a volume stored per world; without a world, writes are dropped.
 */
#include "engine/platform/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace bh {

float AudioListener::volume() {
    if (!World::hasCurrent()) return 1.0f;
    return World::current().system<AudioListener>().value;
}

void AudioListener::setVolume(float v) {
    if (!World::hasCurrent()) return;
    AudioListener& a = World::current().system<AudioListener>();
    // std::clamp would pass NaN through, so it is caught first; infinities give 1 too.
    a.value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    ++a.changes;
}

}  // namespace bh
