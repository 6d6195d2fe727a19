/*
 * Simulates an ad SDK: calls change state and queue timed callbacks, and a hook run each frame
 * delivers them as notifications. Loads draw their outcome from the script and the dice, mark a
 * unit ready or failed, and a show then uses the ready ad up. One full-screen ad at a time lives
 * in showing_, which advances through displayed, reward and hidden; banners have a map of their
 * own. Initialisation has to finish before a load can fill.
 */
#include "sdk/mediation/Mediation.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "sdk/mediation/MediationScreen.h"

namespace sdk {

namespace {
// Seconds from a show to its displayed notification, and from the end of a watched ad to the
// user's close.
constexpr double kDisplayDelay = 0.1;
constexpr double kCloseAfterEnd = 0.5;
// The hook runs after the game's Update, with the other frame-time work.
constexpr int kHookOrder = 40;
}  // namespace

// dice_ is seeded from script_, so script_ must stay declared before it in the class.
Mediation::Mediation(bh::World& world) : world_(world), dice_(script_.seed) {
    world.addHook(bh::Phase::Frame, kHookOrder, [this] { frame(); });
}

double Mediation::now() const {
    return world_.time().unscaledTime;
}

// Notifications are sent through this queue or by advanceShowing, so a listener is not called from
// inside the request. Negative delays count as zero, and order_ keeps entries with the same due
// time in the order they were queued.
void Mediation::later(double seconds, std::function<void()> fn) {
    pending_.push_back({now() + std::max(0.0, seconds), order_++, std::move(fn)});
}

double Mediation::roll() {
    // The range excludes 1, so a test like roll() < chance passes for a chance of 1 and fails for
    // 0.
    return std::uniform_real_distribution<double>(0.0, 1.0)(dice_);
}

double Mediation::rollLatency(const FormatScript& s) {
    // Equal or reversed limits give the minimum without using up a roll. Otherwise limits of 1 and
    // 3 with a roll of 0.25 give 1.5 seconds.
    if (s.latencyMax <= s.latencyMin) return s.latencyMin;
    return s.latencyMin + roll() * (s.latencyMax - s.latencyMin);
}

LoadOutcome Mediation::rollLoad(FormatScript& s) {
    // Outcomes queued in the script go first and use no dice; the fill chance applies once the
    // queue is empty.
    if (!s.next.empty()) {
        LoadOutcome o = s.next.front();
        s.next.pop_front();
        return o;
    }
    LoadOutcome o;
    o.fills = roll() < s.fill;
    o.error = s.error;
    return o;
}

MediationAdInfo Mediation::info(AdFormat format, const std::string& adUnitId) const {
    MediationAdInfo i;
    i.adUnitIdentifier = adUnitId;
    i.format = format;
    return i;
}

std::string Mediation::applyRule(const std::string& line) {
    uint64_t seed = script_.seed;
    std::string e = script_.apply(line);
    // Only an accepted rule that changes the seed restarts the dice, so other rules can be applied
    // mid-run without replaying earlier rolls.
    if (e.empty() && script_.seed != seed) dice_.seed(script_.seed);
    return e;
}

void Mediation::setScript(MediationScript script) {
    script_ = std::move(script);
    dice_.seed(script_.seed);
}

void Mediation::initialize() {
    ++counts_.initializeCalls;
    if (initialized_ || initializing_) return;
    // Both flags stay false here, so a later call can still succeed once a key is set.
    if (!hasKey_) {
        bh::Log::error("[mediation] initialise: no SDK key was set; the SDK stays uninitialised");
        return;
    }
    // With initializing_ left set, later calls also return at the check above.
    if (script_.initLatency < 0) {
        initializing_ = true;  // the script says the answer never comes
        return;
    }
    initializing_ = true;
    later(script_.initLatency, [this] {
        // The flags change before the notification, so a listener can start loads straight away.
        initializing_ = false;
        initialized_ = true;
        OnSdkInitialized();
    });
}

void Mediation::showMediationDebugger() {
    ++counts_.debuggerOpens;
    bh::Log::warning("[mediation] mediation debugger opened");
}

void Mediation::loadAd(AdFormat format, const std::string& adUnitId) {
    const int f = static_cast<int>(format);
    if (format == AdFormat::Banner) {
        loadBanner(adUnitId);
        return;
    }
    if (adUnitId.empty()) {
        ++counts_.failures[f];
        later(0, [this, format] {
            notifications(format).OnAdLoadFailed(
                "", {MediationErrorCode::InvalidAdUnit, "no ad unit id"});
        });
        return;
    }
    Unit& u = units_[adUnitId];
    u.format = format;
    // A ready ad blocks a new load just as one in flight does. The ignored call is counted but
    // gets no notification.
    if (u.loading || u.ready) {
        ++counts_.ignoredLoads[f];
        return;
    }
    ++counts_.loads[f];
    u.loading = true;
    if (!initialized_) {
        later(0, [this, format, adUnitId] {
            finishLoad(format, adUnitId, {false, MediationErrorCode::NotInitialized});
        });
        return;
    }
    FormatScript& s = script_.of(format);
    // The outcome is drawn now and not on delivery, so the order of rolls follows the order of
    // calls, whatever the latencies.
    LoadOutcome o = rollLoad(s);
    later(rollLatency(s), [this, format, adUnitId, o] { finishLoad(format, adUnitId, o); });
}

void Mediation::finishLoad(AdFormat format, const std::string& adUnitId, LoadOutcome outcome) {
    const int f = static_cast<int>(format);
    Unit& u = units_[adUnitId];
    // Cleared before the listener runs, so a failure handler may call loadAd again at once.
    u.loading = false;
    if (outcome.fills) {
        u.ready = true;
        ++counts_.fills[f];
        notifications(format).OnAdLoaded(adUnitId, info(format, adUnitId));
    } else {
        ++counts_.failures[f];
        std::string message = outcome.error == MediationErrorCode::NotInitialized
                                  ? "the SDK is not initialised"
                                  : "no ad to show";
        notifications(format).OnAdLoadFailed(adUnitId, {outcome.error, message});
    }
}

bool Mediation::isLoading(const std::string& adUnitId) const {
    if (auto it = units_.find(adUnitId); it != units_.end()) return it->second.loading;
    if (auto it = banners_.find(adUnitId); it != banners_.end()) return it->second.loading;
    return false;
}

bool Mediation::isAdReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    // The format must match too: a unit loaded as an interstitial is not ready as a rewarded ad.
    return it != units_.end() && it->second.format == format && it->second.ready;
}

void Mediation::displayFailed(AdFormat format, const std::string& adUnitId, MediationErrorCode code,
                              const std::string& message) {
    // Counted now, reported after the display delay. showing_ is left alone, so an ad already up
    // carries on.
    ++counts_.displayFailures[static_cast<int>(format)];
    later(kDisplayDelay, [this, format, adUnitId, code, message] {
        notifications(format).OnAdDisplayFailed(adUnitId, {code, message}, info(format, adUnitId));
    });
}

void Mediation::showAd(AdFormat format, const std::string& adUnitId) {
    const int f = static_cast<int>(format);
    ++counts_.shows[f];
    if (showing_) {
        displayFailed(format, adUnitId, MediationErrorCode::FullscreenAdAlreadyShowing,
                      "another full-screen ad is up");
        return;
    }
    auto it = units_.find(adUnitId);
    if (it == units_.end() || it->second.format != format || !it->second.ready) {
        displayFailed(format, adUnitId, MediationErrorCode::FullscreenAdNotReady,
                      "no ad is ready for this unit");
        return;
    }
    it->second.ready = false;  // a show uses the ad up, whatever follows
    FormatScript& s = script_.of(format);
    // Rolls come in a fixed order: display failure, the answer if it is Random, click, revenue.
    // Reordering them changes what a given seed produces.
    if (roll() < s.displayFail) {
        displayFailed(format, adUnitId, MediationErrorCode::AdDisplayFailed,
                      "the ad could not be displayed");
        return;
    }
    Showing sh;
    sh.id = nextShowId_++;
    sh.format = format;
    sh.adUnitId = adUnitId;
    sh.answer = s.answer;
    if (s.answer == AdAnswer::Random) {
        double r = roll();
        // One roll is split into bands. With watchChance 0.6 and neverChance 0.1, a roll of 0.5 is
        // Watched, 0.65 is Never and 0.8 is Closed.
        sh.answer = r < s.watchChance                   ? AdAnswer::Watched
                    : r < s.watchChance + s.neverChance ? AdAnswer::Never
                                                        : AdAnswer::Closed;
    }
    const bool clicks = roll() < s.clickChance;
    // From 0.001 to just under 0.021; a roll of 0.5 gives 0.011.
    const double revenue = 0.001 + roll() * 0.02;
    sh.shownAt = now() + kDisplayDelay;
    sh.endsAt = sh.shownAt + s.duration;
    // For a show at 10.0 with duration 5, shownAt is 10.1 and endsAt 15.1. Watched hides at 15.6;
    // Closed with closeAfter 4 takes the smaller of 4 and 2.5 and hides at 12.6. Other answers
    // keep hideAt at -1, so the ad stays until userAnswer sets a time.
    if (sh.answer == AdAnswer::Watched)
        sh.hideAt = sh.endsAt + kCloseAfterEnd;
    else if (sh.answer == AdAnswer::Closed)
        // An early close comes before the end, however the script's times compare.
        sh.hideAt = sh.shownAt + std::min(s.closeAfter, s.duration * 0.5);
    showing_ = sh;
    const uint64_t id = sh.id;
    // Copied, so a script change before the display does not alter this show.
    const double clickAfter = s.clickAfter;
    later(kDisplayDelay, [this, format, adUnitId, id, clicks, clickAfter, revenue] {
        if (!showing_ || showing_->id != id) return;
        // Until this is set, userAnswer refuses and advanceShowing does nothing, so displayed
        // comes before any reward or hiding.
        showing_->displayed = true;
        lastDisplayAt_ = now();
        ++counts_.displays[static_cast<int>(format)];
        notifications(format).OnAdDisplayed(adUnitId, info(format, adUnitId));
        MediationAdInfo paid = info(format, adUnitId);
        paid.revenue = revenue;
        notifications(format).OnAdRevenuePaid(adUnitId, paid);
        // A click may be reported late, after the ad has gone and even after the next one loaded.
        if (clicks)
            later(clickAfter, [this, format, adUnitId] {
                notifications(format).OnAdClicked(adUnitId, info(format, adUnitId));
            });
    });
}

// Only moves the times and the answer; advanceShowing sends the resulting notifications from the
// frame loop.
bool Mediation::userAnswer(bool watched) {
    if (!showing_ || !showing_->displayed) return false;
    const double t = now();
    if (watched) {
        showing_->answer = AdAnswer::Watched;
        // Brings the end forward so the reward falls due on the next pass, with the hiding 0.25
        // seconds after the answer.
        if (showing_->endsAt > t) showing_->endsAt = t;
        showing_->hideAt = t + kCloseAfterEnd * 0.5;
    } else {
        // Closed now: a rewarded ad that has not reached its end earns nothing.
        if (showing_->answer != AdAnswer::Watched || showing_->endsAt > t)
            showing_->answer = AdAnswer::Closed;
        showing_->hideAt = t;
    }
    return true;
}

void Mediation::advanceShowing() {
    if (!showing_ || !showing_->displayed) return;
    const double t = now();
    Showing& sh = *showing_;
    const bool completes = sh.answer == AdAnswer::Watched || sh.answer == AdAnswer::User;
    // Tested before the hiding below, so a slow frame that passes both times still sends the
    // reward first: with endsAt 15.1 and hideAt 15.6, a frame at 16.0 sends both in order.
    if (sh.format == AdFormat::Rewarded && completes && !sh.rewarded && t >= sh.endsAt) {
        // Set before the listener is called, so the reward goes out once per show.
        sh.rewarded = true;
        ++counts_.rewards;
        notifications(AdFormat::Rewarded)
            .OnAdReceivedReward(sh.adUnitId, info(AdFormat::Rewarded, sh.adUnitId));
        if (!showing_) return;  // a listener may not close it, but stay safe
    }
    if (showing_->hideAt >= 0 && t >= showing_->hideAt) {
        // Copied out because the reset destroys them. The reset comes before the notification so
        // that a listener can show another ad from OnAdHidden without being refused.
        const AdFormat format = showing_->format;
        const std::string unit = showing_->adUnitId;
        showing_.reset();
        ++counts_.hides[static_cast<int>(format)];
        notifications(format).OnAdHidden(unit, info(format, unit));
    }
}

void Mediation::createBanner(const std::string& adUnitId, BannerPosition position) {
    // Creating a known unit again reuses its entry: visible and extras survive, while the load
    // flags are cleared and loading starts over.
    Banner& b = banners_[adUnitId];
    b.position = position;
    ++b.creates;
    b.loaded = false;
    b.loading = false;
    loadBanner(adUnitId);
}

void Mediation::loadBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    // A unit that was never created is skipped without a count or a notification.
    if (it == banners_.end()) return;
    Banner& b = it->second;
    const int f = static_cast<int>(AdFormat::Banner);
    if (b.loading) {
        ++counts_.ignoredLoads[f];
        return;
    }
    ++counts_.loads[f];
    b.loading = true;
    // The outcome for a load before initialisation: it fails with no latency, on a later frame
    // pass. An empty id is tested first, so it reports InvalidAdUnit either way.
    LoadOutcome o{false, MediationErrorCode::NotInitialized};
    double latency = 0;
    if (adUnitId.empty()) {
        o.error = MediationErrorCode::InvalidAdUnit;
    } else if (initialized_) {
        FormatScript& s = script_.of(AdFormat::Banner);
        o = rollLoad(s);
        latency = rollLatency(s);
    }
    later(latency, [this, adUnitId, o] {
        // Looked up by id again, since a reference kept from the call would dangle once the banner
        // is destroyed.
        auto it = banners_.find(adUnitId);
        if (it == banners_.end()) return;  // destroyed meanwhile
        it->second.loading = false;
        const int f = static_cast<int>(AdFormat::Banner);
        if (o.fills) {
            it->second.loaded = true;
            ++counts_.fills[f];
            notifications(AdFormat::Banner).OnAdLoaded(adUnitId, info(AdFormat::Banner, adUnitId));
        } else {
            ++counts_.failures[f];
            notifications(AdFormat::Banner)
                .OnAdLoadFailed(adUnitId, {o.error, "no banner to show"});
        }
    });
}

void Mediation::setBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                        const std::string& value) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.extras[key] = value;
}

void Mediation::showBanner(const std::string& adUnitId) {
    // May be set before the banner has loaded; it counts as drawn once both flags hold.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = true;
}

void Mediation::hideBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = false;
}

void Mediation::destroyBanner(const std::string& adUnitId) {
    banners_.erase(adUnitId);
}

void Mediation::frame() {
    const double t = now();
    // Due entries are moved out before any runs, because callbacks may call later and grow
    // pending_, which would invalidate the iterators. What they queue waits for the next frame,
    // even with no delay.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= t) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Several entries can fall due in one long frame. They run by due time, then by queue order,
    // so 1.0 runs before 1.2 even if it was queued later.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.fn();
    // Runs after the callbacks, so an ad displayed in this pass is already marked when its times
    // are checked.
    advanceShowing();
    bool drawn = showing_.has_value();
    for (auto& [unit, b] : banners_) drawn = drawn || (b.visible && b.loaded);
    // The screen is made only when there is something to draw: a full-screen ad that is up, or a
    // banner both loaded and visible.
    if (drawn && !screen_) screen_ = MediationScreen::create(world_);
}

}  // namespace sdk
