/*
 * Registers four driver commands that report and steer the game's ads. One takes a snapshot that
 * merges the mediation system's counters with the live state of each format's object. Two more act
 * on mediation, adding a rule to its script or giving the user's answer to the ad on screen, and
 * the last goes through the ads facade that gameplay uses. A rewarded request may be answered
 * after its command has returned, so its result sits in a shared value that later commands read.
 */
#include "app/AdsCommands.h"

#include <memory>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/AudioListener.h"
#include "publisher/ads/AL_AppOpenImpl.h"
#include "publisher/ads/AL_BannerImpl.h"
#include "publisher/ads/AL_InterstitialImpl.h"
#include "publisher/ads/AL_RewardedImpl.h"
#include "publisher/ads/AdAudioMute.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "sdk/mediation/Mediation.h"

namespace app {

namespace {

// Builds the snapshot in two layers: counters for every format first, then the details of those
// formats whose objects exist. The manager, the facade and the id assigner may all be absent, for
// example before startup has made them, so each is tested and the reply keeps its top-level keys
// either way.
nlohmann::json adsState(bh::World& world) {
    sdk::Mediation& m = world.system<sdk::Mediation>();
    ApplovinAdManager* mgr = ApplovinAdManager::instance.get();
    nlohmann::json formats = nlohmann::json::object();
    const sdk::Mediation::Counts& c = m.counts();
    // The enum value doubles as the index into the count arrays, so formats must run from 0 to
    // kAdFormatCount - 1 without gaps. The entry's key comes from toString, and the literal keys
    // used below have to match it: a different spelling would put the details in a second entry
    // apart from the counters.
    for (int i = 0; i < sdk::kAdFormatCount; ++i) {
        auto f = static_cast<sdk::AdFormat>(i);
        formats[sdk::toString(f)] = {
            {"loads", c.loads[i]},       {"fills", c.fills[i]},
            {"failures", c.failures[i]}, {"shows", c.shows[i]},
            {"displays", c.displays[i]}, {"displayFailures", c.displayFailures[i]},
            {"hides", c.hides[i]},       {"ignoredLoads", c.ignoredLoads[i]}};
    }
    // update merges into the counters already stored under this key, where an assignment would
    // discard them. Without a manager or its app-open object the entry holds counters alone.
    if (mgr && mgr->aL_AppOpenImpl) {
        const AL_AppOpenImpl& a = *mgr->aL_AppOpenImpl;
        formats["appopen"].update({{"unitSet", !a.adUnitId.empty()},
                                   {"ready", m.isAdReady(sdk::AdFormat::AppOpen, a.adUnitId)},
                                   {"loading", a.loading()},
                                   {"lastError", a.lastError}});
    }
    // A banner can be wanted but not up yet; waitingToShow is true just in that interval, so a
    // script can tell it from a banner nobody asked for.
    if (mgr && mgr->aL_Banner) {
        const AL_BannerImpl& b = *mgr->aL_Banner;
        formats["banner"].update({{"unitSet", !b.adUnitId.empty()},
                                  {"created", b.created()},
                                  {"loaded", b.IsBannerLoaded},
                                  {"showing", b.isBannerShowing},
                                  {"waitingToShow", b.wantsShown() && !b.isBannerShowing},
                                  {"position", sdk::toString(b.bannerPosition)},
                                  {"lastError", b.lastError}});
    }
    if (AL_InterstitialImpl* a = mgr ? mgr->get_Interstitial() : nullptr) {
        formats["interstitial"].update(
            {{"unitSet", !a->adUnitId.empty()},
             {"ready", m.isAdReady(sdk::AdFormat::Interstitial, a->adUnitId)},
             {"loading", a->loading()},
             {"retryAttempt", a->interstitialRetryAttempt},
             {"retryPending", a->retryPending()},
             {"backoffSeconds", a->lastRetryDelay()},
             {"up", a->adUp()},
             {"lastError", a->lastError}});
    }
    if (AL_RewardedImpl* r = mgr ? mgr->get_Rewarded() : nullptr) {
        formats["rewarded"].update({{"unitSet", !r->adUnitId.empty()},
                                    {"ready", m.isAdReady(sdk::AdFormat::Rewarded, r->adUnitId)},
                                    {"loading", r->loading()},
                                    {"retryAttempt", r->rewardedRetryAttempt},
                                    {"retryPending", r->retryPending()},
                                    {"backoffSeconds", r->lastRetryDelay()},
                                    {"waiting", r->waiting()},
                                    {"up", r->adUp()},
                                    {"answers", r->answers},
                                    {"timeouts", r->timeouts},
                                    {"refusedWhileWaiting", r->refusedWhileWaiting},
                                    {"lastError", r->lastError}});
    }
    // Stays null while no full-screen ad is up, so readers can test the one key instead of looking
    // for its members.
    nlohmann::json showing = nullptr;
    if (const auto& s = m.showing()) {
        showing = {{"format", sdk::toString(s->format)},
                   {"answer", sdk::toString(s->answer)},
                   {"displayed", s->displayed},
                   {"secondsLeft", s->secondsLeft(m.now())},
                   {"rewarded", s->rewarded}};
    }
    QuilloryAdsAPI* api = QuilloryAdsAPI::current();
    AssignAdIds* ids = AssignAdIds::Instance();
    // Two defaults hold when no facade exists: minTimePassed reads true and timeElaped 0. A
    // negative lastDisplayAt means no full-screen ad has been displayed, and sinceLastFullScreen
    // is then null, not a number; with a last display at 70 and the clock at 100 it is 30.
    return {{"sdkInitialised", m.isInitialized()},
            {"managerInitialised", mgr && mgr->isInitialized},
            {"ageRestricted", m.isAgeRestrictedUser()},
            {"debuggerOpens", m.counts().debuggerOpens},
            {"startup", ids ? ids->startupStep() : "no AssignAdIds"},
            {"minTimePassed", api ? api->isMinTimePassedToShowAd : true},
            {"timeElaped", api ? api->timeElaped : 0.0f},
            {"sinceLastFullScreen", m.lastDisplayAt() < 0
                                        ? nlohmann::json(nullptr)
                                        : nlohmann::json(m.now() - m.lastDisplayAt())},
            {"showing", showing},
            {"rewards", m.counts().rewards},
            {"volume", bh::AudioListener::volume()},
            {"muted", AdAudioMute::muted()},
            {"formats", formats}};
}

}  // namespace

void addAdsCommands(App& app, Driver& driver) {
    driver.add("ads", "ads", [&app](const Driver::Args&) { return adsState(app.world()); });
    driver.add("adscript", "adscript <rule> [a] [b] [c] [d] [e] [f] [g] [h]",
               [&app](const Driver::Args& a) {
                   std::string line;
                   // The driver has split the rule into words, while applyRule wants one line, so
                   // they are joined again with single spaces: "a", "b", "c" become "a b c". No
                   // words at all give an empty line, which is handed on as it is.
                   for (const std::string& w : a) line += (line.empty() ? "" : " ") + w;
                   // applyRule reports through its return value: an empty string is success,
                   // anything else is the message that becomes the command's error.
                   if (std::string e = app.world().system<sdk::Mediation>().applyRule(line);
                       !e.empty())
                       throw DriverError(e);
                   return nlohmann::json::object();
               });
    driver.add("adanswer", "adanswer <watched|closed>", [&app](const Driver::Args& a) {
        const std::string& w = Driver::arg(a, 0, "answer");
        // Checked before the answer is passed on, because the comparison below would take any
        // other word, such as a misspelt "watched", for closed.
        if (w != "watched" && w != "closed")
            throw DriverError("answer must be watched or closed, got \"" + w + "\"");
        if (!app.world().system<sdk::Mediation>().userAnswer(w == "watched"))
            throw DriverError("no full-screen ad is on screen");
        return nlohmann::json::object();
    });
    // The last rewarded answer the driver's own requests got: null while one waits.
    auto lastAnswer = std::make_shared<nlohmann::json>(nullptr);
    // The handler and the reward callback hold the same shared pointer. The value therefore
    // outlives this function and the single command, and an answer that comes frames later still
    // reaches the next reader.
    driver.add(
        "adrequest", "adrequest <interstitial|rewarded|appopen|banner|hidebanner|answer>",
        [&app, lastAnswer](const Driver::Args& a) {
            const std::string& w = Driver::arg(a, 0, "kind");
            // The facade is reached through a static Instance that is given no world, so the app's
            // world is made current for the length of the command.
            bh::ContextScope scope(app.world());
            QuilloryAdsAPI* api = QuilloryAdsAPI::Instance();
            nlohmann::json out = nlohmann::json::object();
            if (w == "interstitial") {
                api->ShowInterstitialAd();
            } else if (w == "rewarded") {
                *lastAnswer = "waiting";
                // "waiting" is stored before the request is made. If the callback runs inside
                // ShowRewardedAd its true or false stands; setting "waiting" afterwards would wipe
                // it out.
                api->ShowRewardedAd([lastAnswer](bool ok) { *lastAnswer = ok; });
            } else if (w == "appopen") {
                out["shown"] = api->ShowAppOpenAd();
            } else if (w == "banner") {
                api->ShowBannarAd();
            } else if (w == "hidebanner") {
                api->HideBannarAd();
            } else if (w == "answer") {
            } else {
                throw DriverError(
                    "kind must be interstitial, rewarded, appopen, banner, hidebanner or answer, "
                    "got \"" +
                    w + "\"");
            }
            // Sent with every kind, and it is the whole reply for "answer", which requests nothing
            // and so serves to poll. It is null before the first rewarded request, then "waiting",
            // then true or false.
            out["rewardedAnswer"] = *lastAnswer;
            return out;
        });
}

}  // namespace app
