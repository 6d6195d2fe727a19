#include "engine/platform/Haptics.h"

namespace bh {

namespace {
struct State {
    Haptics::Sink sink;
    uint64_t counts[3] = {};
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Haptics::Play(HapticImpact impact) {
    State& s = state();
    ++s.counts[static_cast<int>(impact) % 3];
    if (s.sink) s.sink(impact);
}

void Haptics::setSink(Sink sink) {
    state().sink = std::move(sink);
}

uint64_t Haptics::playCount(HapticImpact impact) {
    return state().counts[static_cast<int>(impact) % 3];
}

void Haptics::resetCounts() {
    for (auto& c : state().counts) c = 0;
}

}  // namespace bh
