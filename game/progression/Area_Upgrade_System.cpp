/*
 * Connects an upgrade pad to one production area and its ladder. It hands the ladder to the base
 * class, puts the saved product count back on the shelf and writes the two capacity labels. The
 * ladder's current step is the shared source for the shelf and both labels, so it has to be up to
 * date before any of them is refreshed.
 */
#include "game/progression/Area_Upgrade_System.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/ui/UIText.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"

UpgradeLadder_Base* Area_Upgrade_System::ladder() const {
    return production_AreaUpgrades.get();
}

void Area_Upgrade_System::prepare() {
    onetime = false;
    ProductionArea_Upgrade_Parameters* l = production_AreaUpgrades.get();
    if (ProductionArea_Base* area = productionArea_Base.get(); area && l) {
        // The count goes into the area first, because the call that follows has no argument to
        // carry it.
        area->CurrentActive_Products = l->current_upgrade_Orders.CurrentActive_Products;
        area->ActivateProducts_FetchedByDatabase();
    }
}

// Both numbers belong to the current step, so a change of step can make either label stale.
void Area_Upgrade_System::completed() {
    Update_MaxProductCapacity_Text();
    Update_Curr_ProductCapacity_Text();
}

void Area_Upgrade_System::saveRemaining() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_UgradePrems();
}

void Area_Upgrade_System::Update_MaxProductCapacity_Text() {
    if (ProductionArea_Upgrade_Parameters* l = production_AreaUpgrades.get())
        if (bh::UIText* t = Max_ProductCapacity_Text.get())
            t->text = std::to_string(l->current_upgrade_Orders.Max_Capacity_of_Products);
}

// Reads the ladder's count, not the area's, so the ladder must be updated before this call.
void Area_Upgrade_System::Update_Curr_ProductCapacity_Text() {
    if (ProductionArea_Upgrade_Parameters* l = production_AreaUpgrades.get())
        if (bh::UIText* t = Curr_ProductCapacity_Text.get())
            t->text = std::to_string(l->current_upgrade_Orders.CurrentActive_Products);
}

BH_REGISTER_COMPONENT_BASE(Area_Upgrade_System, Upgrade_System_Base) {
    using A = Area_Upgrade_System;
    type.field("production_AreaUpgrades", &A::production_AreaUpgrades);
    type.field("productionArea_Base", &A::productionArea_Base);
    type.field("Max_ProductCapacity_Text", &A::Max_ProductCapacity_Text);
    type.field("Curr_ProductCapacity_Text", &A::Curr_ProductCapacity_Text);
    type.field("onetime", &A::onetime);
}
