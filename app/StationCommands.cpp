#include "app/StationCommands.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/World.h"
#include "engine/ui/UIText.h"
#include "game/economy/BonusTrigger_Manager.h"
#include "game/economy/BonusTrigger_UI_Canvas.h"

namespace app {

void addStationCommands(App& app, Driver& driver) {
    driver.add("bonus", "bonus", [&app](const Driver::Args&) {
        bh::World& w = app.world();
        BonusTrigger_Manager* b = BonusTrigger_Manager::Instance();
        if (!b) return nlohmann::json{{"bonus", nullptr}};
        nlohmann::json pad = nullptr;
        if (BonusTrigger_UI_Canvas* p = b->pad()) {
            const std::string state = p->offerOpen() ? "offered"
                                      : p->IsTimeUp  ? "live"
                                                     : "counting";
            pad = {{"path", w.pathOf(p->object())},
                   {"state", state},
                   {"countdown", p->t},
                   {"text", p->text()},
                   {"playerOn", p->playerOnPad()},
                   {"offers", p->offersMade()}};
        }
        return nlohmann::json{{"bonus",
                               {{"path", w.pathOf(b->object())},
                                {"timer", b->t},
                                {"mayspawn", b->IsTimeToSpwan},
                                {"spawnPoints", b->BonusSpwanPos.size()},
                                {"reward", b->RewardAmount},
                                {"spawned", b->spawnedCount()},
                                {"claimed", b->claimedCount()},
                                {"pad", pad}}}};
    });
}

}  // namespace app
