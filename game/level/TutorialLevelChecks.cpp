// Level-data rules of the tutorial and its guide path.
#include "engine/render/LineRenderer.h"
#include "game/core/Enums.h"
#include "game/core/LevelCheck.h"
#include "game/core/ReferenceManager.h"
#include "game/core/ShowPath.h"
#include "game/level/LevelManager.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/ProductionArea_Base.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_Table.h"

// Reports level data that would leave the tutorial without guidance. The first check runs only on
// the scene of level 1 and follows each Tutorial_Manager's references to the cooker, table and box
// area; the second looks at the player in any scene with a ReferenceManager. Both go on after most
// errors, so one run can list several faults. At run time Tutorial_Manager takes an empty
// reference as "no target" and just ends the path.
BH_LEVEL_CHECK(firstLevelHasItsTutorial) {
    if (scene.name() != ostra::LevelManager::levelSceneName(1)) return;
    auto tutorials = componentsInScene<Tutorial_Manager>(scene);
    if (tutorials.empty()) {
        report.error("has no Tutorial_Manager; a new player would get no guidance");
        return;
    }
    for (Tutorial_Manager* t : tutorials) {
        const bh::Object& o = t->object();
        UnlockedParameters_Cooker* cooker = t->unlockedParameters_Cooker.get();
        if (!cooker) {
            report.error(o, "Tutorial_Manager", "unlockedParameters_Cooker", "names no cooker");
        } else {
            // An empty ProductArea and a tray of another product give the same error; the null
            // test comes first because rawMaterial is read through the pointer.
            ProductionArea_Base* tray = cooker->ProductArea.get();
            if (!tray || tray->rawMaterial != RawMaterial::Burger)
                report.error(o, "Tutorial_Manager", "unlockedParameters_Cooker",
                             "names a cooker that makes no Burger; the tutorial asks for one");
            // Tutorial_Manager::cookerPad returns null without it, so steps 2 and 6 would draw no
            // path.
            if (!cooker->newUnlockSystem)
                report.error(cooker->object(), "UnlockedParameters_Cooker", "newUnlockSystem",
                             "is not set; the guide path leads to it");
        }
        UnlockedParameters_Table* table = t->unlockedParameters_Table.get();
        if (!table)
            report.error(o, "Tutorial_Manager", "unlockedParameters_Table", "names no table");
        else if (!table->newUnlockSystem)
            report.error(table->object(), "UnlockedParameters_Table", "newUnlockSystem",
                         "is not set; the guide path leads to it");
        if (!t->productionArea_Boxes)
            report.error(o, "Tutorial_Manager", "productionArea_Boxes", "names no box area");
    }
}

// Covers both places the line can come from: the field on ShowPath or a LineRenderer found under
// the player. A ReferenceManager that names no player is passed over without an error.
BH_LEVEL_CHECK(playerHasTheGuidePath) {
    for (ReferenceManager* refs : componentsInScene<ReferenceManager>(scene)) {
        ProductReciever_Base* player = refs->item_Reciever.get();
        if (!player) continue;
        ShowPath* path = player->object().getComponent<ShowPath>();
        if (!path) {
            report.error(player->object(), "ShowPath", "",
                         "is missing; the tutorial and the wallet draw the guide path with it");
            // The next test reads through path, so a missing ShowPath must end this round.
            continue;
        }
        if (!path->lineRenderer && !player->object().getComponentInChildren<bh::LineRenderer>(true))
            report.error(player->object(), "ShowPath", "lineRenderer",
                         "is not set and no LineRenderer is under the player");
    }
}
