#pragma once
// What one level looked like to the bot: when it started, the first coin, each unlock and
// upgrade, the end, the guests served and the cash. One JSON line per level at the end of a
// run, and the numbers of the balancing report.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct BotRecord {
    struct Purchase {
        std::string what;
        double at = 0;  ///< seconds since the level's start button
        int price = 0;
    };
    int level = 0;          ///< 1 to 5
    std::string scene;      ///< "Level_01"
    double startedAt = -1;  ///< simulated seconds of the run when the start button was pressed
    double firstCoin = -1;  ///< seconds from the start to the first coin a table paid
    double completed = -1;  ///< seconds from the start to the completion pad's last payment
    int served = 0;         ///< guests whose group left and paid
    int earned = 0;         ///< cash that came in (gift and tables)
    int spent = 0;          ///< cash paid into pads
    int cash = 0;           ///< the balance at the end
    int housePieces = 0;    ///< a construction site's house: its pieces and ornaments (0: none)
    int houseShown = 0;     ///< ... of them shown
    std::vector<Purchase> unlocks, upgrades;

    nlohmann::json toJson() const;
};

}  // namespace app
