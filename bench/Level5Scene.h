#pragma once
// The set-up the whole-level benchmarks share: Level_05 loaded with nothing to throw from the
// start truck, the gameplay UI its coins fly to, and its dining tables in order.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/ui/UI_Handler.h"

namespace benchlevel {

/// Loads Level_05 into `world`; its level root, or nullptr when it did not load.
inline bh::Object* openLevel5(bh::World& world) {
    if (!world.system<bh::SceneManager>().loadScene("Level_05", bh::LoadMode::Single).ok())
        return nullptr;
    bh::Object* levelObj = world.findByPath("Level_05/Level");
    Level_Base* level = levelObj ? levelObj->getComponent<Level_Base>() : nullptr;
    if (!level) return nullptr;
    // Nothing to throw from the start truck: the areas open a few seconds in.
    level->All_Objs_GatherAble.clear();
    level->Actual_GatherAble_Objs.clear();
    return levelObj;
}

/// Every area bought: cookers, tables, the waiters and the box worker.
inline void unlockEveryArea(bh::World& world) {
    world.forEachObject([](bh::Object& o) {
        for (const auto& c : o.components())
            if (auto* a = dynamic_cast<UnlockedParameters_Base*>(c.get()))
                a->AreaStatus = Status::Unlocked;
        return true;
    });
}

/// The gameplay UI under the level root, as the game scene gives it.
inline void addGameplayUi(bh::World& world, bh::Object& levelObj) {
    bh::Object& ui = world.createObject("UI", &levelObj);
    ui.addComponent<UI_Handler>()->_GameplayCurrency = ui.addComponent<GameplayCurrency>();
}

/// The level's dining tables, Table_1 first.
inline std::vector<Table_Base*> tables(bh::World& world) {
    std::vector<Table_Base*> out;
    for (int k = 1;; ++k) {
        bh::Object* t = world.findByPath("Level_05/Level/Furniture/Table_" + std::to_string(k) +
                                         "/DiningTable");
        if (!t) break;
        out.push_back(t->getComponent<Table_Base>());
    }
    return out;
}

}  // namespace benchlevel
