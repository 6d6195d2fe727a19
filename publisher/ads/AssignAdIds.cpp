#include "publisher/ads/AssignAdIds.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void AssignAdIds::Awake() {
    // The first one stays the instance: a copy in a boot scene loaded again goes with its root.
    if (!instance) instance = this;
    if (!loaded_) {
        profile_ = QLProfile::load(qlProfile);
        loaded_ = true;
    }
}

void AssignAdIds::InitializeAllRequiredNetworks() {
    ++networkStarts_;
    bh::Log::debug("InitAdsRoutine_BBB=" + std::to_string(adsNetwork().Min_RAM_For_MAX));
    bh::Log::debug("InitAdsRoutine_CCC");
}

BH_REGISTER_COMPONENT(AssignAdIds) {
    type.field("qlProfile", &AssignAdIds::qlProfile);
}
