/*
 * Runs an upgrade pad as a front for its ladder: it shows the price, takes payments and triggers
 * the next step. Payment has two stages. Update_Currency lowers the price when money is charged,
 * and WhenCashDelived completes the step when a coin lands with nothing left to pay. CurrentCost
 * is the pad's working price and is copied back into the ladder's current step so that it can be
 * saved.
 */
#include "game/progression/Upgrade_System_Base.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/render/Text3D.h"
#include "engine/ui/UIText.h"
#include "game/progression/UpgradeLadder_Base.h"

// False without a ladder, without steps and at the last level. The collider, the texts and the
// completion of a step all depend on this one test.
bool Upgrade_System_Base::acceptsPayment() const {
    UpgradeLadder_Base* l = ladder();
    return l && l->stepCount() > 0 && !l->atLastLevel();
}

void Upgrade_System_Base::Initialize() {
    UpgradeLadder_Base* l = ladder();
    if (bh::Collider* c = getComponent<bh::Collider>()) c->setEnabled(acceptsPayment());
    prepare();
    object().setActive(true);
    resetTimers();
    CurrentCost = l ? l->currentStep().Curr_UpgradationCost : 0;
    TotalCost = l ? l->currentStep().UpgradationCost : 0;
    Update_Currency(0);
    Update_LevelUpgrade_UI_Text();
    // A step whose price was paid in full before its coin landed (a quit in between) completes
    // now, as the landing would have.
    if (l && acceptsPayment() && CurrentCost <= 0) complete();
}

void Upgrade_System_Base::Update_LevelUpgrade_UI_Text() {
    if (UpgradeLadder_Base* l = ladder())
        if (bh::Text3D* t = LevelUpgrade_Text.get())
            t->text = std::to_string(l->Current_UpgradeLevel + 1);
    refreshPopInfo();
}

void Upgrade_System_Base::refreshPopInfo() {
    bh::UIText* t = PopInfo_Text.get();
    UpgradeLadder_Base* l = ladder();
    if (!t || !l) return;
    // Level index 1 with capacity 6 and 80 left to pay reads LEVEL 2, CAPACITY 6, NEXT 80.
    t->text = "LEVEL " + std::to_string(l->Current_UpgradeLevel + 1) + "\nCAPACITY " +
              std::to_string(l->currentStep().Max_Capacity_of_Products) + "\n" +
              (acceptsPayment() ? "NEXT " + std::to_string(CurrentCost) : std::string("MAX"));
}

void Upgrade_System_Base::Update_Currency(int amount) {
    if (!acceptsPayment()) {
        Interacting = false;
        if (bh::Text3D* t = Upgrade_Cost_Text.get()) t->text = "Max";
        refreshFill(0);
        refreshPopInfo();
        return;
    }
    // Zero only refreshes the display, and a negative amount raises the price; neither is recorded
    // as a payment or saved.
    if (amount > 0) current_Dedutcable_Amount = amount;
    CurrentCost -= amount;
    if (CurrentCost <= 0) Interacting = false;
    showNumber(Upgrade_Cost_Text.get(), CurrentCost);
    refreshFill(CurrentCost);
    refreshPopInfo();
    if (amount > 0) {
        // The cash of this step is saved by the wallet now; the price paid with it is too.
        if (UpgradeLadder_Base* l = ladder()) l->currentStep().Curr_UpgradationCost = CurrentCost;
        saveRemaining();
    }
}

void Upgrade_System_Base::complete() {
    UpgradeLadder_Base* l = ladder();
    if (!l) return;
    Interacting = false;
    IsInProgress = false;
    // The ladder has to move first, since the price and texts below are read from its new current
    // step.
    l->Upgrade_Capacity();
    l->ChangeUpgrade_Cost();
    TotalCost = l->currentStep().UpgradationCost;
    // Loads the new price by charging a negative amount: from 0 left and a next price of 80, 0 -
    // (-80) gives 80. At the last level the call shows "Max" instead.
    Update_Currency(-l->currentStep().Curr_UpgradationCost);
    Update_LevelUpgrade_UI_Text();
    completed();
}

void Upgrade_System_Base::WhenCashDelived(int) {
    UpgradeLadder_Base* l = ladder();
    if (!l) return;
    // Only the first landing after the price reached 0 completes, and never at the top.
    if (CurrentCost <= 0 && acceptsPayment()) complete();
    // After a completion this stores the new step's price, not the paid one.
    if (acceptsPayment()) l->currentStep().Curr_UpgradationCost = CurrentCost;
    refreshFill(CurrentCost);
    saveRemaining();
}

BH_REGISTER_COMPONENT_BASE(Upgrade_System_Base, PayPad_Base) {
    using U = Upgrade_System_Base;
    type.field("current_Dedutcable_Amount", &U::current_Dedutcable_Amount);
    type.field("Upgrade_Cost_Text", &U::Upgrade_Cost_Text);
    type.field("LevelUpgrade_Text", &U::LevelUpgrade_Text);
    type.field("PopInfo_Text", &U::PopInfo_Text);
}
