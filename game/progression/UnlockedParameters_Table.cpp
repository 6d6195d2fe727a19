#include "game/progression/UnlockedParameters_Table.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/dining/Table_Base.h"

void UnlockedParameters_Table::Initialize() {
    bh::Object* t = table.get();
    Table_Base* tableBase = t ? t->getComponent<Table_Base>() : nullptr;
    if (!tableBase) {
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": UnlockedParameters_Table.table names no object with a Table_Base");
        return;
    }
    if (AreaStatus == Status::Unlocked)
        tableBase->Initialize();
    else
        t->setActive(false);
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Table, UnlockedParameters_Base) {
    type.field("table", &UnlockedParameters_Table::table);
}
