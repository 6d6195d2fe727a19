/*
 * Routes each effect through one static gate that counts it and then hands it to the sink, if one
 * is installed. The sink and counters are function-local statics, created on first use and shared
 * by all callers.
 */
#include "game/ui/Sound_Manager.h"

#include "engine/data/Register.h"
#include "game/ui/UI_SettingHandler.h"

Sound_Manager::Sink& Sound_Manager::sink() {
    static Sink s;
    return s;
}

std::array<uint64_t, Sound_Manager::kEffects>& Sound_Manager::counts() {
    static std::array<uint64_t, kEffects> c{};
    return c;
}

void Sound_Manager::Play(Effect effect) {
    // Count is the array size, not an effect, so it must not become an index.
    if (!UI_SettingHandler::IsSoundActive || effect >= Effect::Count) return;
    ++counts()[static_cast<int>(effect)];
    if (sink()) sink()(effect);
}

void Sound_Manager::setSink(Sink s) {
    sink() = std::move(s);
}

uint64_t Sound_Manager::playCount(Effect effect) {
    return effect < Effect::Count ? counts()[static_cast<int>(effect)] : 0;
}

void Sound_Manager::resetCounts() {
    counts().fill(0);
}

const char* Sound_Manager::effectName(Effect effect) {
    // Entries follow the order of the Effect enum.
    static constexpr const char* kNames[kEffects] = {"coinPickUp", "itemStacked",   "paymentTick",
                                                     "unlock",     "levelComplete", "button"};
    return effect < Effect::Count ? kNames[static_cast<int>(effect)] : "";
}

BH_REGISTER_COMPONENT(Sound_Manager) {}
