#pragma once
// The vocabulary of our ad mediation stand-in (sdk::Mediation): ad formats, banner positions,
// error codes, the records that come with every notification, and the notification lists.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace sdk {

enum class AdFormat : int { AppOpen = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
inline constexpr int kAdFormatCount = 4;
/// "appopen", "banner", "interstitial", "rewarded": the names scripts and the driver use.
const char* toString(AdFormat format);
bool parseAdFormat(std::string_view text, AdFormat& out);

/// Where a banner sits, with the configuration's numbers (MaxBannerPosition).
enum class BannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};
const char* toString(BannerPosition position);
/// Anchor of a banner at `position` in its screen, (0, 0) lower-left to (1, 1) upper-right.
void bannerAnchor(BannerPosition position, float& x, float& y);

/// Why a load or a show failed. Logs and reports use the name (toString).
enum class MediationErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    NotInitialized = -5601,
    InvalidAdUnit = -5602,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    AdDisplayFailed = -4205,
};
const char* toString(MediationErrorCode code);
/// By name, in any case ("NoFill", "nofill").
bool parseErrorCode(std::string_view text, MediationErrorCode& out);

/// What comes with a notification about one ad.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "Bunhouse Test Network";
    double revenue = 0;  ///< US dollars for this impression (revenue notifications)
};

/// What comes with a failure: the code and a line of text.
struct MediationErrorInfo {
    MediationErrorCode code = MediationErrorCode::Unspecified;
    std::string message;
    /// "NoFill (204): no ad to show": the code's name, number and message.
    std::string text() const;
};

/// One notification's subscribers, called in the order they subscribed; one that throws is
/// logged and the rest still run. Main thread only.
template <class... Args>
class Notify {
  public:
    using Fn = std::function<void(Args...)>;
    int add(Fn fn) {
        subscribers_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void remove(int token) {
        std::erase_if(subscribers_, [token](auto& s) { return s.first == token; });
    }
    void clear() { subscribers_.clear(); }
    size_t count() const { return subscribers_.size(); }
    void operator()(Args... args) const {
        auto run = subscribers_;  // a subscriber may add or remove others
        for (auto& [token, fn] : run) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                bh::Log::error(std::string("[mediation] a listener failed: ") + e.what());
            } catch (...) {
                bh::Log::error("[mediation] a listener failed");
            }
        }
    }

  private:
    int next_ = 1;
    std::vector<std::pair<int, Fn>> subscribers_;
};

/// The notifications of one format. Banners and app-open ads send no reward; banners are never
/// displayed or hidden as full-screen ads are.
struct FormatNotifications {
    Notify<const std::string&, const MediationAdInfo&> OnAdLoaded;
    Notify<const std::string&, const MediationErrorInfo&> OnAdLoadFailed;
    Notify<const std::string&, const MediationAdInfo&> OnAdDisplayed;
    Notify<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnAdDisplayFailed;
    Notify<const std::string&, const MediationAdInfo&> OnAdClicked;
    Notify<const std::string&, const MediationAdInfo&> OnAdRevenuePaid;
    Notify<const std::string&, const MediationAdInfo&> OnAdReceivedReward;
    Notify<const std::string&, const MediationAdInfo&> OnAdHidden;

    /// Subscribers over all lists (tests count re-registrations with it).
    size_t listenerCount() const {
        return OnAdLoaded.count() + OnAdLoadFailed.count() + OnAdDisplayed.count() +
               OnAdDisplayFailed.count() + OnAdClicked.count() + OnAdRevenuePaid.count() +
               OnAdReceivedReward.count() + OnAdHidden.count();
    }
};

}  // namespace sdk
