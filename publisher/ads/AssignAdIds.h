#pragma once
// The publisher's ad set-up component: it holds the live configuration (its profile, loaded
// from the built-in configuration asset), runs the timed ad start-up sequence after tracking
// consent (the mediation SDK, the first banner, the in-house and inactivity ads) and answers
// whether an ad-occurrence key is configured.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Prefab.h"
#include "engine/seq/Sequence.h"
#include "publisher/ads/AdsEnums.h"
#include "publisher/analytics/Firebase_Events.h"
#include "publisher/boot/Action.h"
#include "publisher/boot/QLProfile.h"
#include "publisher/boot/QL_Profile.h"
#include "publisher/boot/ramInfo.h"

class AssignAdIds : public bh::Component {
    BH_COMPONENT(AssignAdIds)
  public:
    static inline bh::Ref<AssignAdIds> instance;
    static AssignAdIds* Instance() { return instance.get(); }

    /// Held, not read.
    QL_Profile data;
    static constexpr const char* QL_plugin_Version = "0.7.1";
    /// The built-in configuration asset ("assets/config/<name>.json").
    std::string qlProfile = "QLProfile";
    bool IsAdmob_SDS_Enabled = false, IsApplovin_SDS_Enabled = true, IsGA_SDS_Enabled = true,
         IsFirease_SDS_Enabled = false;
    /// The analytics SDK's settings template, taken by the analytics initialiser once tracking
    /// consent allows analytics.
    bh::Prefab GA_Prefeb;
    bh::Ref<Firebase_Events> firebase_Events;

    /// The network managers' hook; never raised.
    static inline QL::Action<AdsNetwork> InitializeAds{"InitializeAds"};
    /// Raised once, during the first run of the start-up sequence.
    static inline QL::Action<> OnQlServerResponceDone{"OnQlServerResponceDone"};
    bool IsInitializationDone = false;
    /// The configured ad-occurrence keys, each mapped to itself (a key listed twice counts once).
    std::map<std::string, std::string> dic_adOccur;
    /// Held, not read.
    ramInfo Raminfo;
    bool OneTime = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AssignAdIds() override { OnDisable(); }
    /// The profile whose document is the live configuration.
    QLProfile& profile() { return profile_; }
    AdsNetworkData& adsNetwork() { return profile_.adsNetworkData; }
    static constexpr const char* version() { return QL_plugin_Version; }

    void InitializeAllRequiredNetworks();
    void AdOccurKeyInToDic();
    bool GetAdOccurKey(const std::string& key) const;
    void Initialized();
    /// Opens the mediation debugger (a developer build only).
    void EnableMaxDebugger();

    int networkStarts() const { return networkStarts_; }
    /// Where the start-up sequence is: "not started", "starting the SDK", "waiting",
    /// "banner", "done".
    const std::string& startupStep() const { return step_; }

  private:
    bh::Sequence InitAdsRoutine();
    void PutTestIds();
    QLProfile profile_;
    bool loaded_ = false;
    int networkStarts_ = 0;
    int debuggerToken_ = 0;
    std::string step_ = "not started";
};
