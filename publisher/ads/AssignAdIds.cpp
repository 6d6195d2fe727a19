/*
 * Starts up advertising from one live configuration and hands the rest of the ads code its pieces
 * in a fixed, timed order. Awake fills the profile that later methods read through adsNetwork(),
 * so it has to come before InitializeAllRequiredNetworks, which launches the sequence and indexes
 * the ad-occurrence keys for GetAdOccurKey. The sequence moves from the mediation SDK to the
 * banner and then to the in-house and inactivity ads, recording its place in step_. The console's
 * debugger request is passed on to ApplovinAdManager while the component is enabled.
 */
#include "publisher/ads/AssignAdIds.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "publisher/ads/AdsSignals.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/InactivityAdsController.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/AdsNetworkData.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "sdk/console/InGameConsole.h"

void AssignAdIds::Awake() {
    // The first one stays the instance: a copy in a boot scene loaded again goes with its root.
    if (!instance) instance = this;
    // A repeated Awake must not load again, since that would discard changes made to the live
    // configuration, including the test ids put in below.
    if (!loaded_) {
        profile_ = QLProfile::load(qlProfile);
        loaded_ = true;
        if (adsNetwork().IsTestAds) PutTestIds();
    }
}

void AssignAdIds::OnEnable() {
    // A token of 0 means no listener is registered, so a second enable cannot add a duplicate.
    // Only the chosen instance listens.
    if (instance.get() != this || debuggerToken_) return;
    bh::Ref<AssignAdIds> self(this);
    debuggerToken_ = sdk::InGameConsole::onShowMediationDebugger.Add([self] {
        if (self) self->EnableMaxDebugger();
    });
}

void AssignAdIds::OnDisable() {
    // The destructor calls this too; clearing the token keeps a second call from removing the
    // listener twice.
    if (debuggerToken_) sdk::InGameConsole::onShowMediationDebugger.Remove(debuggerToken_);
    debuggerToken_ = 0;
}

void AssignAdIds::PutTestIds() {
    // AdMob's published test ad units; the AdMob application id is the publisher's, from the
    // configuration.
    AdmobAdSetting& a = adsNetwork().admobAdSetting;
    a.admobBanner = "ca-app-pub-3940256099942544/6300978111";
    a.admobAppOpen = "ca-app-pub-3940256099942544/9257395921";
    a.admobDefulatInterstial = "ca-app-pub-3940256099942544/1033173712";
    a.admobRewardedInterstial = "ca-app-pub-3940256099942544/1033173712";
    a.defualtAdmobRewarded = "ca-app-pub-3940256099942544/5224354917";
    a.admobNative = "ca-app-pub-3940256099942544/2247696110";
}

// Each call starts another sequence, but OneTime lets only the first one raise
// OnQlServerResponceDone.
void AssignAdIds::InitializeAllRequiredNetworks() {
    ++networkStarts_;
    bh::Log::debug("InitAdsRoutine_BBB=" + std::to_string(adsNetwork().Min_RAM_For_MAX));
    startSequence(InitAdsRoutine());
    AdOccurKeyInToDic();
    bh::Log::debug("InitAdsRoutine_CCC");
}

// With the SDK started, a first run reaches the banner after 1 + 1 + 2 = 4 seconds and the
// in-house ads after 5. Without it the banner comes after 3. Later runs skip the extra second
// around OnQlServerResponceDone.
bh::Sequence AssignAdIds::InitAdsRoutine() {
    bh::Log::debug("InitAdsRoutine_B");
    const AdsNetworkData& c = adsNetwork();
    ApplovinAdManager* manager = ApplovinAdManager::instance.get();
    if (AdsSignals::totalMemoryKb() >= c.Min_RAM_For_MAX &&
        c.appLovinSettings.IsAppLovinAdsEnable && manager) {
        step_ = "starting the SDK";
        manager->Initialize();
        co_await bh::waitSeconds(1);
    } else {
        // Raised here because no SDK start will follow on this path, so listeners still hear that
        // app-open loading is over.
        ApplovinAdManager::OnAppOpenAddFinishLoading.Invoke();
    }
    step_ = "waiting";
    if (OneTime) {
        OneTime = false;
        co_await bh::waitSeconds(1);
        OnQlServerResponceDone.Invoke();
        co_await bh::waitSeconds(2);
    } else {
        co_await bh::waitSeconds(2);
    }
    step_ = "banner";
    QuilloryAdsAPI::Instance()->ShowBannarAd();
    co_await bh::waitSeconds(1);
    bh::Log::debug(std::string("IsInHouseAdsEnabled_") +
                   (adsNetwork().IsInHouseAdsEnabled ? "True" : "False"));
    InHouseAdsController* inHouse = InHouseAdsController::Instance.get();
    if (adsNetwork().IsInHouseAdsEnabled && inHouse) inHouse->Initialize();
    if (InactivityAdsController* inactivity = InactivityAdsController::Instance.get())
        inactivity->Initialize();
    IsInitializationDone = true;
    step_ = "done";
}

void AssignAdIds::AdOccurKeyInToDic() {
    // Cleared first so that a later call drops keys no longer configured.
    dic_adOccur.clear();
    bh::Log::debug("AdOccurKey_A");
    for (const std::string& key : adsNetwork().adOccuranceKeyData.adOccuranceKeys) {
        dic_adOccur.insert_or_assign(key, key);
        bh::Log::debug("AdOccurKey_" + key);
    }
}

bool AssignAdIds::GetAdOccurKey(const std::string& key) const {
    return dic_adOccur.count(key) > 0;
}

void AssignAdIds::Initialized() {
    bh::Log::debug("InitAdsRoutine_B");
}

void AssignAdIds::EnableMaxDebugger() {
    if (ApplovinAdManager* m = ApplovinAdManager::instance.get()) m->Show_DebugPanel();
}

BH_REGISTER_COMPONENT(AssignAdIds) {
    type.field("qlProfile", &AssignAdIds::qlProfile);
    type.field("IsAdmob_SDS_Enabled", &AssignAdIds::IsAdmob_SDS_Enabled);
    type.field("IsApplovin_SDS_Enabled", &AssignAdIds::IsApplovin_SDS_Enabled);
    type.field("IsGA_SDS_Enabled", &AssignAdIds::IsGA_SDS_Enabled);
    type.field("IsFirease_SDS_Enabled", &AssignAdIds::IsFirease_SDS_Enabled);
    type.field("GA_Prefeb", &AssignAdIds::GA_Prefeb);
    type.field("firebase_Events", &AssignAdIds::firebase_Events);
    type.field("IsInitializationDone", &AssignAdIds::IsInitializationDone);
    type.field("OneTime", &AssignAdIds::OneTime);
}
