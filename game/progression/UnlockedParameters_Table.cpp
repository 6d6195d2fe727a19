/*
 * Puts a table into its locked or open state at level start and opens it when its unlock
 * completes. Both paths reach the Table_Base through one lookup and bring an open table up with
 * its Initialize; AreaStatus decides which state Initialize restores.
 */
#include "game/progression/UnlockedParameters_Table.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/dining/Table_Base.h"
#include "game/level/LevelManager.h"
#include "game/level/Tutorial_Manager.h"
#include "game/progression/NewUnlockSystem.h"

namespace {
// An empty reference and an object without a Table_Base both end in a logged error and null, so
// callers handle one failure case.
Table_Base* tableOf(UnlockedParameters_Table& u) {
    bh::Object* t = u.table.get();
    Table_Base* tableBase = t ? t->getComponent<Table_Base>() : nullptr;
    if (!tableBase)
        bh::Log::error("level data: " + u.world().pathOf(u.object()) +
                       ": UnlockedParameters_Table.table names no object with a Table_Base");
    return tableBase;
}
}  // namespace

void UnlockedParameters_Table::Initialize() {
    Table_Base* tableBase = tableOf(*this);
    if (!tableBase) return;
    if (AreaStatus == Status::Unlocked) {
        tableBase->Initialize();
        hidePad();
    } else {
        if (NewUnlockSystem* pad = newUnlockSystem.get()) pad->Initilize();
        table->setActive(false);
    }
}

void UnlockedParameters_Table::UnlockAreas() {
    if (Table_Base* tableBase = tableOf(*this)) {
        tableBase->Initialize();
        bh::tween::punchScale(tableBase->object(), bh::Vec3::one(), 0.5f, 10, 1);
    }
    // Set outside the lookup's branch: the area counts as unlocked and its pad goes even if no
    // Table_Base was found.
    AreaStatus = Status::Unlocked;
    hidePad();
    show(canvas_PopImg, false);
    confetti(object());
    if (ostra::LevelManager::currentlevel_ID == 0)
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Table_Unlocked();
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Table, UnlockedParameters_Base) {
    type.field("table", &UnlockedParameters_Table::table);
}
