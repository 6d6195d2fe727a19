/*
 * Converts the mediation enums to and from text, and banner positions to screen anchors. The
 * functions keep no state. Both parsers compare the input with what toString returns, so a name is
 * spelled in one place and whatever toString prints for a listed value can be read back. On
 * failure a parser returns false and leaves its output as it was.
 */
#include "sdk/mediation/MediationTypes.h"

#include <cctype>

namespace sdk {

namespace {
// Compares without regard to case. The length check comes first so that indexing `b` stays in
// range, and the casts are needed because tolower is undefined for negative char values.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The codes' numbers are scattered, so parseErrorCode cannot count through them as parseAdFormat
// does and walks this list instead. A new code needs an entry here besides its case in toString,
// or it can be printed but not parsed.
constexpr MediationErrorCode kCodes[] = {
    MediationErrorCode::Unspecified,
    MediationErrorCode::NoFill,
    MediationErrorCode::AdLoadFailed,
    MediationErrorCode::NetworkError,
    MediationErrorCode::NetworkTimeout,
    MediationErrorCode::NoNetwork,
    MediationErrorCode::NotInitialized,
    MediationErrorCode::InvalidAdUnit,
    MediationErrorCode::FullscreenAdAlreadyShowing,
    MediationErrorCode::FullscreenAdNotReady,
    MediationErrorCode::AdDisplayFailed,
};
}  // namespace

// parseAdFormat matches against these strings, so changing one also changes what scripts must
// write.
const char* toString(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "appopen";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "interstitial";
}

// Tries the values 0 to kAdFormatCount - 1, which works only while the enum has no gaps. "all" is
// not a format here; MediationScript::apply handles it before calling.
bool parseAdFormat(std::string_view text, AdFormat& out) {
    for (int i = 0; i < kAdFormatCount; ++i)
        if (sameLetters(text, toString(static_cast<AdFormat>(i)))) {
            out = static_cast<AdFormat>(i);
            return true;
        }
    return false;
}

const char* toString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopCenter:
            return "TopCenter";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::Centered:
            return "Centered";
        case BannerPosition::CenterLeft:
            return "CenterLeft";
        case BannerPosition::CenterRight:
            return "CenterRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomCenter:
            return "BottomCenter";
        case BannerPosition::BottomRight:
            return "BottomRight";
    }
    return "BottomCenter";
}

// The top and bottom rows are computed from the enum's numbers, so renumbering BannerPosition
// would break them.
void bannerAnchor(BannerPosition position, float& x, float& y) {
    int p = static_cast<int>(position);
    // The middle row is numbered centre, left, right (3, 4, 5) and does not fit the formula below:
    // 3 % 3 is 0, which would put Centered at the left edge.
    switch (position) {
        case BannerPosition::Centered:
            x = 0.5f, y = 0.5f;
            return;
        case BannerPosition::CenterLeft:
            x = 0, y = 0.5f;
            return;
        case BannerPosition::CenterRight:
            x = 1, y = 0.5f;
            return;
        default:
            break;
    }
    // The top row 0..2 and the bottom row 6..8, left to right.
    x = static_cast<float>(p % 3) * 0.5f;
    // TopRight is 2: 2 % 3 gives x = 1, and 2 < 3 gives y = 1. BottomCenter is 7: 7 % 3 is 1, so x
    // = 0.5, and y = 0.
    y = p < 3 ? 1.0f : 0.0f;
}

const char* toString(MediationErrorCode code) {
    switch (code) {
        case MediationErrorCode::Unspecified:
            return "Unspecified";
        case MediationErrorCode::NoFill:
            return "NoFill";
        case MediationErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case MediationErrorCode::NetworkError:
            return "NetworkError";
        case MediationErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case MediationErrorCode::NoNetwork:
            return "NoNetwork";
        case MediationErrorCode::NotInitialized:
            return "NotInitialized";
        case MediationErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case MediationErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case MediationErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case MediationErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
    }
    return "Unspecified";
}

// Ignores case but needs the full name; the numeric value, such as "204", is not accepted.
// "Unspecified" is a valid name too, so the return value, not the code, tells whether parsing
// worked.
bool parseErrorCode(std::string_view text, MediationErrorCode& out) {
    for (MediationErrorCode c : kCodes)
        if (sameLetters(text, toString(c))) {
            out = c;
            return true;
        }
    return false;
}

std::string MediationErrorInfo::text() const {
    std::string t =
        std::string(toString(code)) + " (" + std::to_string(static_cast<int>(code)) + ")";
    // Without a message the colon is left out as well, giving just "NoFill (204)".
    if (!message.empty()) t += ": " + message;
    return t;
}

}  // namespace sdk
