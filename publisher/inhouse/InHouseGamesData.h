#pragma once
// The cross-promotion catalogue (a JSON document of the publisher's server): the games in
// rotation order, the captions of the card's button and the picture card's time on screen.
//
// Reading is strict about shape and lenient about absence: a key that is absent takes its
// default, a key of the wrong kind or out of range refuses the whole document (naming the key),
// so a broken catalogue never replaces a good one. Counters below 0 read as 0. Sizes are
// bounded (entries, URLs per entry, text lengths) so a hostile document cannot balloon.
#include <string>
#include <vector>

#include "publisher/inhouse/InHouseSingleData.h"

struct InHouseGamesData {
    static constexpr size_t kMaxEntries = 64;
    static constexpr size_t kMaxUrlsPerList = 16;
    static constexpr size_t kMaxButtonNames = 32;
    static constexpr size_t kMaxTextBytes = 2048;

    bool IsEnabled = false;  ///< not read
    /// Seconds a picture card stays before the next one.
    int AdRefreshTime = 5;
    std::vector<std::string> buttonNames;
    std::vector<InHouseSingleData> inHouseSingleDatas;
    /// Rotation position.
    int bundleCounter = 0;

    struct ReadResult {
        bool accepted = false;
        std::string reason;  ///< why not, naming the key
    };
    static ReadResult parse(const std::string& text, InHouseGamesData& out);
    /// The document's own form (keys in order).
    std::string toJson() const;
};
