#pragma once
// The publisher's ad set-up component: it holds the live configuration (its profile, loaded
// from the built-in configuration asset) and starts the ad networks after tracking consent. The
// ad start-up sequence itself belongs to the ads layer; until it is in place the start is logged
// and counted.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "publisher/boot/QLProfile.h"

class AssignAdIds : public bh::Component {
    BH_COMPONENT(AssignAdIds)
  public:
    static inline bh::Ref<AssignAdIds> instance;
    static AssignAdIds* Instance() { return instance.get(); }

    /// The built-in configuration asset ("assets/config/<name>.json").
    std::string qlProfile = "QLProfile";

    void Awake() override;
    /// The profile whose document is the live configuration.
    QLProfile& profile() { return profile_; }
    AdsNetworkData& adsNetwork() { return profile_.adsNetworkData; }

    void InitializeAllRequiredNetworks();
    int networkStarts() const { return networkStarts_; }

  private:
    QLProfile profile_;
    bool loaded_ = false;
    int networkStarts_ = 0;
};
