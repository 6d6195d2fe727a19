#include "game/progression/ProductionArea_Upgrade_Parameters.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Area_Upgrade_System.h"

void ProductionArea_Upgrade_Parameters::Start() {
    Current_UpgradeLevel = 0;
    setMaxUpgradeLevel();
}

void ProductionArea_Upgrade_Parameters::setMaxUpgradeLevel() {
    MaxUpgradeLevel = static_cast<int>(upgrade_Orders.size()) - 1;
}

void ProductionArea_Upgrade_Parameters::SetParameters() {
    if (upgrade_Orders.empty()) return;
    int level = std::clamp(Current_UpgradeLevel, 0, static_cast<int>(upgrade_Orders.size()) - 1);
    current_upgrade_Orders = upgrade_Orders[level];
    current_upgrade_Orders.Current_Capacity_of_Products =
        current_upgrade_Orders.Max_Capacity_of_Products;
    current_upgrade_Orders.Curr_UpgradationCost = current_upgrade_Orders.UpgradationCost;
}

BH_REGISTER_RECORD(Upgrade_Order) {
    type.field("UpgradationCost", &Upgrade_Order::UpgradationCost);
    type.field("Max_Capacity_of_Products", &Upgrade_Order::Max_Capacity_of_Products);
    type.field("Current_Capacity_of_Products", &Upgrade_Order::Current_Capacity_of_Products);
    type.field("CurrentActive_Products", &Upgrade_Order::CurrentActive_Products);
    type.field("Curr_UpgradationCost", &Upgrade_Order::Curr_UpgradationCost);
}

BH_REGISTER_COMPONENT(ProductionArea_Upgrade_Parameters) {
    using P = ProductionArea_Upgrade_Parameters;
    type.field("MaxUpgradeLevel", &P::MaxUpgradeLevel);
    type.field("Current_UpgradeLevel", &P::Current_UpgradeLevel);
    type.field("upgrade_Orders", &P::upgrade_Orders);
    type.field("current_upgrade_Orders", &P::current_upgrade_Orders);
    type.field("productionArea", &P::productionArea);
    type.field("productionArea_BurgerSide", &P::productionArea_BurgerSide);
    type.field("Production_Speed", &P::Production_Speed);
    type.field("area_Upgrade_System", &P::area_Upgrade_System);
}
