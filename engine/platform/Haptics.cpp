/*
 * Forwards each static call to the haptics state of the current context, looked up anew every
 * time, so changing the context changes sink and counts together.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Context.h"
#include "engine/platform/HapticsState.h"

namespace bh {

void Haptics::Play(HapticImpact impact) {
    Context::current().haptics().play(impact);
}

void Haptics::setSink(Sink sink) {
    Context::current().haptics().setSink(std::move(sink));
}

uint64_t Haptics::playCount(HapticImpact impact) {
    return Context::current().haptics().playCount(impact);
}

void Haptics::resetCounts() {
    Context::current().haptics().resetCounts();
}

}  // namespace bh
