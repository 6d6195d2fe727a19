#pragma once
// The parts of the cross-promotion's analytics events ("InHouseAds", then "image", "video" or
// "clicked", the bundle id and the media file name). Parts that come from the catalogue are
// kept to the collector's allowed characters (letters, digits, ".", "_", "-") and 64
// characters: anything else becomes "_", so a part can neither add levels (":") to the event
// name nor smuggle control characters into it.
#include <string>
#include <string_view>

class InHouseReport {
  public:
    static constexpr size_t kMaxPartLength = 64;
    /// `text` made safe as one event part; "none" when nothing is left.
    static std::string part(std::string_view text);
    /// The last segment of the URL's path, query and fragment cut off ("a.png").
    static std::string fileNameOf(std::string_view url);
    /// Reports (kind, bundle id, file name of `mediaUrl`) as an InHouseAds event.
    static void send(std::string_view kind, std::string_view bundleId, std::string_view mediaUrl);
};
