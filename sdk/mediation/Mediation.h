#pragma once
// Our stand-in for the ad mediation SDK the publisher's ad manager calls (a world system:
// world.system<sdk::Mediation>()). It keeps the SDK's contract:
//
// - initialise with an SDK key; the initialised notification follows later (never for an empty
//   key); the age-restricted-user flag; the mediation debugger;
// - per ad unit, an asynchronous load (one in flight per unit: another load meanwhile is
//   ignored) answered by loaded or load-failed; an ad is ready from loaded until it is shown,
//   and a show uses it up;
// - a full-screen show is answered by displayed and then hidden, or by display-failed alone
//   (not ready, another full-screen ad up, or a failure); a rewarded ad watched to the end sends
//   received-reward before hidden, one closed early sends hidden alone;
// - banners created once per unit at one of nine positions, loaded on creation (and again on
//   loadBanner), shown and hidden at will;
// - every notification on the main thread, from the world's frame loop, never inside a call.
//
// Fill, failures, latencies and the user's answers come from a script (MediationScript) and
// seeded dice of its own, so the same seed and calls give the same run; none of the game's
// randomness is used. The key is kept only to tell whether one was given: it is never logged,
// shown or stored.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "sdk/mediation/MediationScript.h"
#include "sdk/mediation/MediationTypes.h"

namespace sdk {

class MediationScreen;

class Mediation : public bh::WorldSystem {
  public:
    explicit Mediation(bh::World& world);

    // Initialisation.
    Notify<> OnSdkInitialized;
    void setSdkKey(const std::string& key) { hasKey_ = !key.empty(); }
    void initialize();
    bool isInitialized() const { return initialized_; }
    void setIsAgeRestrictedUser(bool restricted) { ageRestricted_ = restricted; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    void showMediationDebugger();

    FormatNotifications& notifications(AdFormat format) {
        return notifications_[static_cast<size_t>(format)];
    }

    // Full-screen formats (app-open, interstitial, rewarded).
    void loadAd(AdFormat format, const std::string& adUnitId);
    bool isAdReady(AdFormat format, const std::string& adUnitId) const;
    void showAd(AdFormat format, const std::string& adUnitId);

    // Banners.
    void createBanner(const std::string& adUnitId, BannerPosition position);
    void loadBanner(const std::string& adUnitId);
    void setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    void destroyBanner(const std::string& adUnitId);

    // The script and the user.
    MediationScript& script() { return script_; }
    /// Applies a rule (see MediationScript); "" or the error. A new seed restarts the dice.
    std::string applyRule(const std::string& line);
    /// Replaces the script (a new seed restarts the dice).
    void setScript(MediationScript script);
    /// The user answers the full-screen ad that is up: watched (to its end, with the reward of a
    /// rewarded ad) or closed (now). False when no ad is up.
    bool userAnswer(bool watched);

    /// The full-screen ad on screen.
    struct Showing {
        uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        AdAnswer answer = AdAnswer::Watched;  ///< the answer the dice chose (never Random)
        double shownAt = 0;                   ///< real seconds
        double endsAt = 0;                    ///< when it has run to its end
        double hideAt = -1;                   ///< when it goes (-1: not decided)
        double clickAt = -1;
        bool displayed = false;
        bool rewarded = false;
        double secondsLeft(double now) const { return endsAt > now ? endsAt - now : 0; }
    };
    const std::optional<Showing>& showing() const { return showing_; }

    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        bool loading = false;
        bool loaded = false;
        bool visible = false;  ///< asked to show: drawn while loaded
        int creates = 0;
        std::map<std::string, std::string> extras;
    };
    const std::map<std::string, Banner>& banners() const { return banners_; }

    struct Counts {
        int initializeCalls = 0;
        int debuggerOpens = 0;
        int loads[kAdFormatCount] = {};         ///< loads started
        int ignoredLoads[kAdFormatCount] = {};  ///< loads asked while one was in flight
        int fills[kAdFormatCount] = {};
        int failures[kAdFormatCount] = {};
        int shows[kAdFormatCount] = {};
        int displays[kAdFormatCount] = {};
        int displayFailures[kAdFormatCount] = {};
        int rewards = 0;
        int hides[kAdFormatCount] = {};
    };
    const Counts& counts() const { return counts_; }
    /// Real seconds at which the last full-screen ad was displayed (-1: none yet).
    double lastDisplayAt() const { return lastDisplayAt_; }
    /// Whether the unit has a load in flight.
    bool isLoading(const std::string& adUnitId) const;
    double now() const;

  private:
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        bool loading = false;
        bool ready = false;
    };
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    void later(double seconds, std::function<void()> fn);
    void frame();
    void advanceShowing();
    void finishLoad(AdFormat format, const std::string& adUnitId, LoadOutcome outcome);
    LoadOutcome rollLoad(FormatScript& s);
    double roll();
    double rollLatency(const FormatScript& s);
    MediationAdInfo info(AdFormat format, const std::string& adUnitId) const;
    void displayFailed(AdFormat format, const std::string& adUnitId, MediationErrorCode code,
                       const std::string& message);

    bh::World& world_;
    MediationScript script_;
    std::mt19937_64 dice_;
    FormatNotifications notifications_[kAdFormatCount];
    std::vector<Pending> pending_;
    uint64_t order_ = 0;
    bool hasKey_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    bool ageRestricted_ = false;
    std::map<std::string, Unit> units_;
    std::map<std::string, Banner> banners_;
    std::optional<Showing> showing_;
    bh::Ref<MediationScreen> screen_;
    uint64_t nextShowId_ = 1;
    Counts counts_;
    double lastDisplayAt_ = -1;
};

}  // namespace sdk
