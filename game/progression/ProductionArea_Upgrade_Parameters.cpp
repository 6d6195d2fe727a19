/*
 * Carries a production area's current upgrade step to its shelf, to the pad's texts and into the
 * saved progress. Restoring goes through the base ladder first and then, for an area without a
 * pad, straight to the shelf. After a step, afterStep leads to SetPoductionCapacity, so the texts
 * follow the new capacity.
 */
#include "game/progression/ProductionArea_Upgrade_Parameters.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Area_Upgrade_System.h"

void ProductionArea_Upgrade_Parameters::Start() {
    // A level restored before Start runs must survive it, so the reset depends on this flag.
    if (!restored_) Current_UpgradeLevel = 0;
    setMaxUpgradeLevel();
}

// With 3 steps, level 2 gives the last one, while -1 and 3 give null. The pointer leads into
// upgrade_Orders, so it must not be kept across a change to that vector's size.
const Upgrade_Order* ProductionArea_Upgrade_Parameters::stepAt(int level) const {
    if (level < 0 || level >= stepCount()) return nullptr;
    return &upgrade_Orders[static_cast<size_t>(level)];
}

Upgrade_System_Base* ProductionArea_Upgrade_Parameters::pad() const {
    return area_Upgrade_System.get();
}

void ProductionArea_Upgrade_Parameters::Initialize_FromServer() {
    UpgradeLadder_Base::Initialize_FromServer();
    // An area without an upgrade pad (or whose pad is missing) still shows its saved shelf:
    // the box truck waits for that before it unloads.
    if (!area_Upgrade_System)
        if (ProductionArea_Base* area = productionArea.get()) {
            area->CurrentActive_Products = current_upgrade_Orders.CurrentActive_Products;
            area->ActivateProducts_FetchedByDatabase();
        }
}

void ProductionArea_Upgrade_Parameters::SetPoductionCapacity() {
    // Without a pad there is no text to refresh, and the step itself still stands.
    if (Area_Upgrade_System* p = area_Upgrade_System.get()) {
        p->Update_MaxProductCapacity_Text();
        p->Update_Curr_ProductCapacity_Text();
    }
}

void ProductionArea_Upgrade_Parameters::save() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_UgradePrems();
}

std::string ProductionArea_Upgrade_Parameters::upgradeEvent() const {
    // A ladder with no area still gets an event name, built from RawMaterial::None.
    ProductionArea_Base* area = productionArea.get();
    return std::string(toString(area ? area->rawMaterial : RawMaterial::None)) +
           "_Machine_Upgraded_in_Level_";
}

BH_REGISTER_RECORD(Upgrade_Order) {
    type.field("UpgradationCost", &Upgrade_Order::UpgradationCost);
    type.field("Max_Capacity_of_Products", &Upgrade_Order::Max_Capacity_of_Products);
    type.field("Current_Capacity_of_Products", &Upgrade_Order::Current_Capacity_of_Products);
    type.field("CurrentActive_Products", &Upgrade_Order::CurrentActive_Products);
    type.field("Curr_UpgradationCost", &Upgrade_Order::Curr_UpgradationCost);
}

BH_REGISTER_COMPONENT_BASE(ProductionArea_Upgrade_Parameters, UpgradeLadder_Base) {
    using P = ProductionArea_Upgrade_Parameters;
    type.field("upgrade_Orders", &P::upgrade_Orders);
    type.field("current_upgrade_Orders", &P::current_upgrade_Orders);
    type.field("productionArea", &P::productionArea);
    type.field("productionArea_BurgerSide", &P::productionArea_BurgerSide);
    type.field("area_Upgrade_System", &P::area_Upgrade_System);
}
