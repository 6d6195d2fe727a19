/*
 * Builds the three parts of a promotion event and passes them to AnalyticsManager, cleaning the
 * bundle id and file name but not the kind.
 */
#include "publisher/inhouse/InHouseReport.h"

#include "publisher/analytics/AnalyticsManager.h"

std::string InHouseReport::part(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= kMaxPartLength) break;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        // Works byte by byte, so a two-byte UTF-8 letter becomes "__".
        out += ok ? c : '_';
    }
    return out.empty() ? "none" : out;
}

std::string InHouseReport::fileNameOf(std::string_view url) {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    // "media/a.png?v=2" gives "a.png"; a path ending in a slash gives "", which part turns into
    // "none".
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void InHouseReport::send(std::string_view kind, std::string_view bundleId,
                         std::string_view mediaUrl) {
    AnalyticsManager::ReportCustomEvent(
        AnalyticsType::InHouseAds, {std::string(kind), part(bundleId), part(fileNameOf(mediaUrl))});
}
