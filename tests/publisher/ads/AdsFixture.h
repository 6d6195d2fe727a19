#pragma once
// The ads layer in a world of its own: the facade, the ad set-up with a configuration that
// enables AppLovin (a key and four ad units), the AppLovin manager on our mediation stand-in,
// the inactivity ads and the analytics dispatcher, on the test's own context. Ad reports are
// read back as the analytics layer sends them ("Ads:inter:requested"); the ping and the memory
// figure are pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/AudioListener.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/ads/AL_BannerImpl.h"
#include "publisher/ads/AL_InterstitialImpl.h"
#include "publisher/ads/AL_RewardedImpl.h"
#include "publisher/ads/AdAudioMute.h"
#include "publisher/ads/AdsSignals.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/ads/InactivityAdsController.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/ads/UI_AdLoadingPanel.h"
#include "publisher/analytics/ThreadDispatcher.h"
#include "sdk/mediation/Mediation.h"

namespace bhtest {

inline constexpr const char* kSdkKey = "sdk-key-NEVER-IN-A-LOG-7Q3";

class AdsFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    bh::Context context;  // first: everything below runs on it
    std::unique_ptr<bh::World> world;
    AssignAdIds* ids = nullptr;
    QuilloryAdsAPI* api = nullptr;
    ApplovinAdManager* manager = nullptr;
    InactivityAdsController* inactivity = nullptr;
    std::vector<std::string> events;  ///< "Ads:..." as sent, oldest first
    std::vector<std::string> lines;   ///< every other log line

    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Debug);
        bh::Log::setConsoleOutput(false);
        sink_ = bh::Log::addSink([this](bh::LogLevel, std::string_view l) {
            const std::string line(l);
            if (line.rfind("Custom Events\n", 0) == 0) {
                // "Custom Events\n<json>\n<type>:<parts>\n<type>_<parts>"
                size_t a = line.find('\n', 14);
                size_t b = line.find('\n', a + 1);
                events.push_back(line.substr(a + 1, b - a - 1));
            } else {
                lines.push_back(line);
            }
        });
        AdsSignals::pingOverride = 10;
        AdsSignals::memoryOverride = 4'000'000;
    }
    void TearDown() override {
        world.reset();
        ThreadDispatcher::clear();
        AdsSignals::pingOverride.reset();
        AdsSignals::memoryOverride.reset();
        bh::Log::removeSink(sink_);
        bh::Log::setConsoleOutput(true);
        bh::Log::setLevel(bh::LogLevel::Error);
    }

    /// The configuration the tests start from: AppLovin on, with a key and four units.
    static void defaults(AdsNetworkData& c) {
        AppLovinAdSetting& a = c.appLovinSettings;
        a.IsAppLovinAdsEnable = true;
        a.wantToShowAppOpen = true;
        a.executionOrder = 0;
        a.MaxBannerPosition = 7;
        a.LovinID = kSdkKey;
        a.AppOpenId = "unit-appopen";
        a.BannerAdUnitId = "unit-banner";
        a.LovinInter = "unit-inter";
        a.LovinRewarded = "unit-rewarded";
        c.DelayBTWTwoInterstitials = 30;
        c.minPingForMAX = 50;
    }

    /// A fresh world with the ads layer (and no reports yet); `configure` adjusts the
    /// configuration and `script` the stand-in before anything starts.
    void open(const std::function<void(AdsNetworkData&)>& configure = {},
              std::initializer_list<const char*> script = {}) {
        world.reset();
        ThreadDispatcher::clear();
        events.clear();
        world = std::make_unique<bh::World>(context, 1);
        world->createScene("Boot", 0);
        bh::Object& root = world->createObject("Publisher");
        root.addComponent<ThreadDispatcher>();
        ids = root.addComponent<AssignAdIds>();
        defaults(ids->adsNetwork());
        if (configure) configure(ids->adsNetwork());
        api = root.addComponent<QuilloryAdsAPI>();
        manager = root.addComponent<ApplovinAdManager>();
        inactivity = root.addComponent<InactivityAdsController>();
        for (const char* rule : {"init 0.2", "latency all 0.5"})
            EXPECT_EQ(sdk().applyRule(rule), "") << rule;
        for (const char* rule : script) EXPECT_EQ(sdk().applyRule(rule), "") << rule;
        frame();
    }
    /// Runs the ad start-up sequence to its end (about 5 simulated seconds).
    void start() {
        ids->InitializeAllRequiredNetworks();
        runFor(6);
    }
    void frame() { world->tick(kFrame); }
    void runFor(double seconds) {
        double end = world->time().time + seconds - 1e-9;
        while (world->time().time < end) frame();
    }
    bool runUntil(const std::function<bool()>& done, double limit) {
        double end = world->time().time + limit;
        while (!done()) {
            if (world->time().time >= end) return false;
            frame();
        }
        return true;
    }

    sdk::Mediation& sdk() { return world->system<sdk::Mediation>(); }
    AL_RewardedImpl& rewarded() { return *manager->get_Rewarded(); }
    AL_InterstitialImpl& interstitial() { return *manager->get_Interstitial(); }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    bool logged(const std::string& part) const {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int displays(sdk::AdFormat f) { return sdk().counts().displays[static_cast<int>(f)]; }

    /// A rewarded request whose answers are counted.
    struct Asked {
        int calls = 0;
        int yes = 0;
        int no = 0;
    };
    std::shared_ptr<Asked> askRewarded() {
        auto a = std::make_shared<Asked>();
        api->ShowRewardedAd([a](bool ok) {
            ++a->calls;
            ++(ok ? a->yes : a->no);
        });
        return a;
    }

  private:
    int sink_ = 0;
};

}  // namespace bhtest
