/*
 * Turns a level's record into one JSON object for printing, tracing and hashing.
 */
#include "app/bot/BotRecord.h"

#include <cmath>

namespace app {

namespace {

// A negative time means the event has not happened and becomes null. Others are rounded to tenths:
// 12.34 gives round(123.4) / 10 = 12.3.
nlohmann::json seconds(double s) {
    return s < 0 ? nlohmann::json(nullptr) : nlohmann::json(std::round(s * 10) / 10);
}
nlohmann::json purchases(const std::vector<BotRecord::Purchase>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const BotRecord::Purchase& p : list)
        out.push_back({{"what", p.what}, {"at", seconds(p.at)}, {"price", p.price}});
    return out;
}

}  // namespace

nlohmann::json BotRecord::toJson() const {
    nlohmann::json j = {{"level", level},
                        {"scene", scene},
                        {"seconds", seconds(completed)},
                        {"firstCoin", seconds(firstCoin)},
                        {"served", served},
                        {"earned", earned},
                        {"spent", spent},
                        {"cash", cash},
                        {"unlocks", purchases(unlocks)},
                        {"upgrades", purchases(upgrades)}};
    // The house key is written only for a level that has pieces to raise, so a reader must cope
    // without it.
    if (housePieces > 0) j["house"] = {{"shown", houseShown}, {"pieces", housePieces}};
    return j;
}

}  // namespace app
