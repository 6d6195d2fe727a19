/*
 * Moves an upgrade ladder through its steps and keeps the level, the current step and the pad in
 * agreement. The current step is a working copy of an entry in the step list, so products and
 * remaining price can change without touching the level data. A saved state enters through
 * restore, which has to come before the bring-up; a paid upgrade enters through Upgrade_Capacity.
 */
#include "game/progression/UpgradeLadder_Base.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/render/Text3D.h"
#include "game/level/LevelManager.h"
#include "game/progression/Upgrade_System_Base.h"
#include "publisher/analytics/GA_Events_Tarn.h"

void UpgradeLadder_Base::SetParameters() {
    // Without steps top() is -1; the inner max keeps the upper bound at 0, because std::clamp
    // needs bounds in order.
    const Upgrade_Order* step = stepAt(std::clamp(Current_UpgradeLevel, 0, std::max(0, top())));
    if (!step) return;
    Upgrade_Order& cur = currentStep();
    // Both values are read before the copy below overwrites them. With 4 products and a new
    // capacity of 6, the step ends with 4 active and 2 free places.
    int products = cur.CurrentActive_Products;
    int remaining = cur.Curr_UpgradationCost;
    cur = *step;
    cur.CurrentActive_Products = std::clamp(products, 0, cur.Max_Capacity_of_Products);
    cur.Current_Capacity_of_Products = cur.Max_Capacity_of_Products - cur.CurrentActive_Products;
    cur.Curr_UpgradationCost =
        keepRestoredPrice_ ? std::clamp(remaining, 0, cur.UpgradationCost) : cur.UpgradationCost;
}

void UpgradeLadder_Base::closePad() {
    Upgrade_System_Base* p = pad();
    if (!p) return;
    if (bh::Text3D* t = p->Upgrade_Cost_Text.get()) t->text = "Max";
    if (closeShowsLevel())
        if (bh::Text3D* t = p->LevelUpgrade_Text.get())
            t->text = std::to_string(Current_UpgradeLevel + 1);
    p->Interacting = false;
    if (bh::Collider* c = p->getComponent<bh::Collider>()) c->setEnabled(false);
}

void UpgradeLadder_Base::Initialize_After() {
    if (stepCount() > 0 && atLastLevel()) closePad();
    Initialize_AfterUnlock();
}

void UpgradeLadder_Base::Initialize_AfterUnlock() {
    SetParameters();
    save();
    Initialize_FromServer();
}

void UpgradeLadder_Base::Initialize_FromServer() {
    SetParameters();
    setMaxUpgradeLevel();
    if (Upgrade_System_Base* p = pad()) p->Initialize();
    afterStep();
    // Comes after the pad's own Initialize, which sets the collider and texts again.
    if (stepCount() > 0 && atLastLevel()) closePad();
}

void UpgradeLadder_Base::Upgrade_Capacity() {
    // The price of the last step is never charged: coins still landing after the last upgrade,
    // or a second completion, must not climb past the ladder.
    if (stepCount() == 0 || atLastLevel()) return;
    ++Current_UpgradeLevel;
    setMaxUpgradeLevel();
    // Must be cleared before SetParameters: the step just paid has 0 remaining, and keeping that
    // would make the next step free.
    keepRestoredPrice_ = false;
    SetParameters();
    afterStep();
    if (atLastLevel()) closePad();
    TarnGA::GA_Events_Tarn::Send_Helper_Unlock_OR_Upgrade_Event(
        upgradeEvent() + std::to_string(ostra::LevelManager::currentlevel_ID), 1);
    save();
}

void UpgradeLadder_Base::restore(int level, const Upgrade_Order& saved, int shelfSlots) {
    Current_UpgradeLevel = std::clamp(level, 0, std::max(0, top()));
    const Upgrade_Order* step = stepAt(Current_UpgradeLevel);
    Upgrade_Order& cur = currentStep();
    if (step) cur = *step;
    // The shelf can have fewer slots than the step's capacity. With capacity 6, 4 slots and 5
    // saved products, 4 are restored and 6 - 4 = 2 places count as free.
    int room = std::min(cur.Max_Capacity_of_Products, std::max(0, shelfSlots));
    cur.CurrentActive_Products = std::clamp(saved.CurrentActive_Products, 0, std::max(0, room));
    cur.Current_Capacity_of_Products = cur.Max_Capacity_of_Products - cur.CurrentActive_Products;
    cur.Curr_UpgradationCost = std::clamp(saved.Curr_UpgradationCost, 0, cur.UpgradationCost);
    keepRestoredPrice_ = true;
    restored_ = true;
}

BH_REGISTER_COMPONENT(UpgradeLadder_Base) {
    type.field("MaxUpgradeLevel", &UpgradeLadder_Base::MaxUpgradeLevel);
    type.field("Current_UpgradeLevel", &UpgradeLadder_Base::Current_UpgradeLevel);
    type.field("Production_Speed", &UpgradeLadder_Base::Production_Speed);
}
