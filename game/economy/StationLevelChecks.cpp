// Level-data rules of the bonus stations: the spawner's points, its reward (the amount the pad's
// offer text names), the timers long enough for the sign to count, and a pad template that is
// a bonus pad.
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/UIText.h"
#include "game/core/LevelCheck.h"
#include "game/economy/BonusTrigger_Manager.h"
#include "game/economy/BonusTrigger_UI_Canvas.h"

namespace {
/// Below 2 s the count is at 1 at once: the sign never counts and the first spawn attempt of a
/// cycle comes at its start.
constexpr int32_t kMinTimer = 2;
}  // namespace

BH_LEVEL_CHECK(bonusSpawnerIsWired) {
    for (BonusTrigger_Manager* b : componentsInScene<BonusTrigger_Manager>(scene)) {
        const bh::Object& o = b->object();
        bool point = false;
        for (auto& p : b->BonusSpwanPos) point |= p.get() != nullptr;
        if (!point)
            report.error(o, "BonusTrigger_Manager", "BonusSpwanPos",
                         "names no spawn point; no bonus pad would ever come");
        if (b->RewardAmount != BonusTrigger_UI_Canvas::kOfferAmount)
            report.error(o, "BonusTrigger_Manager", "RewardAmount",
                         "is " + std::to_string(b->RewardAmount) + " but the pad offers \"" +
                             BonusTrigger_UI_Canvas::kOfferText + "\"");
        if (b->Ads_Timer < kMinTimer)
            report.error(o, "BonusTrigger_Manager", "Ads_Timer",
                         "is " + std::to_string(b->Ads_Timer) + "; a cycle needs at least " +
                             std::to_string(kMinTimer) + " s");
        if (b->BonusPrefeb.empty()) {
            report.error(o, "BonusTrigger_Manager", "BonusPrefeb", "names no template");
            continue;
        }
        bh::Object& holder = world.createObject("(bonus template check)", nullptr, &scene);
        holder.setActive(false);
        auto made = bh::tryInstantiate(world, b->BonusPrefeb, &holder, &scene, nullptr, nullptr);
        if (!made) {
            report.error(o, "BonusTrigger_Manager", "BonusPrefeb",
                         "cannot be made: " + made.error());
        } else if (auto* pad = (*made)->getComponent<BonusTrigger_UI_Canvas>(); !pad) {
            report.error(o, "BonusTrigger_Manager", "BonusPrefeb",
                         "the template " + b->BonusPrefeb.templateName +
                             " has no BonusTrigger_UI_Canvas on its root");
        } else {
            if (pad->Ads_Timer < kMinTimer)
                report.error(o, "BonusTrigger_Manager", "BonusPrefeb",
                             "the pad's Ads_Timer is " + std::to_string(pad->Ads_Timer) +
                                 "; its sign needs at least " + std::to_string(kMinTimer) + " s");
            if (!pad->_IntructionText)
                report.error(o, "BonusTrigger_Manager", "BonusPrefeb",
                             "the pad's _IntructionText names no text");
        }
        world.destroy(holder);
    }
}
