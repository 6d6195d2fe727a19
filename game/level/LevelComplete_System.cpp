/*
 * Takes payment for finishing the level and completes it when the price is down to 0 and a coin
 * lands. Charging and landing are separate: Update_Currency lowers and stores the price when money
 * is taken, and WhenCashDelived tests for completion when a coin arrives. Initilize must run
 * first, as it sets the price and the level index under which the remainder is stored. completed_
 * is shared by all these steps and keeps late coins from completing or storing anything again.
 */
#include "game/level/LevelComplete_System.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Text3D.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/level/Tutorial_Manager.h"
#include "game/ui/Sound_Manager.h"
#include "game/ui/UI_Handler.h"
#include "publisher/ads/QuilloryAdsAPI.h"

std::string LevelComplete_System::remainingCostKey(int levelIndex) {
    return kRemainingCostPref + std::to_string(levelIndex);
}

void LevelComplete_System::Initilize() {
    object().setActive(true);
    resetTimers();
    // Taken once and kept, because the celebration moves the current index on while this pad still
    // has to delete its own key.
    levelIndex_ = ostra::LevelManager::currentlevel_ID;
    Level_Base* level = Level_Base::Instance();
    const int full = level ? level->LevelCompleteCost : CurrentCost;
    // TotalCost keeps the full price while CurrentCost may start lower: with a price of 500 and
    // 120 stored, TotalCost is 500 and CurrentCost 120. A positive TotalCost from the level data
    // is left alone.
    if (TotalCost <= 0) TotalCost = full;
    CurrentCost = full;
    const std::string key = remainingCostKey(levelIndex_);
    if (bh::PlayerPrefs::HasKey(key)) {
        // A stored price above the level's (older level data) or below 0 is out of range.
        CurrentCost = std::clamp(bh::PlayerPrefs::GetInt(key, full), 0, std::max(full, 0));
        if (level) level->LevelCompleteCost = CurrentCost;
    }
    // A charge of 0 brings the number and the fill up to date without storing a price or playing
    // the sound.
    Update_Currency(0);
}

void LevelComplete_System::OnTriggerEnter(bh::Collider& other) {
    // A price paid in full whose last coin never landed (the game was left while it flew)
    // completes when the player comes back.
    if (!completed_ && CurrentCost <= 0 && other.compareTag("Player")) {
        // Goes the same way as a landing coin, so there is a single place that decides on
        // completion.
        WhenCashDelived(0);
        return;
    }
    PayPad_Base::OnTriggerEnter(other);
}

// Charging 20 at a price of 480 shows 460 and stores 460 at once, before the coin has landed. A
// restart in between therefore does not ask for those 20 again.
void LevelComplete_System::Update_Currency(int amount) {
    current_Dedutcable_Amount = amount;
    CurrentCost -= amount;
    if (CurrentCost <= 0) Interacting = false;
    showNumber(CashText.get(), CurrentCost);
    refreshFill(CurrentCost);
    if (amount > 0) {
        // A charge after completion must not bring back the key that complete() deleted.
        if (!completed_) bh::PlayerPrefs::SetInt(remainingCostKey(levelIndex_), CurrentCost);
        Sound_Manager::Play(Sound_Manager::Effect::PaymentTick);
    }
}

void LevelComplete_System::WhenCashDelived(int) {
    // Coins still in the air when the price reached 0 land after the completion: they change
    // nothing (the level completes once).
    if (CurrentCost == 0 && !completed_) complete();
    if (Level_Base* level = Level_Base::Instance()) level->LevelCompleteCost = CurrentCost;
    refreshFill(CurrentCost);
}

// Sets the flags before calling out to other objects, so anything that asks this pad meanwhile
// already sees it as completed and refusing payment.
void LevelComplete_System::complete() {
    completed_ = true;
    Interacting = false;
    IsInProgress = false;
    // Uses the index remembered at the start and is done before OpenTheDoors raises the current
    // one.
    bh::PlayerPrefs::DeleteKey(remainingCostKey(levelIndex_));
    if (Cube) Cube->setActive(false);
    if (LevelComplete_Celebration* c = levelComplete_Celebration.get())
        c->OpenTheDoors();
    else
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": LevelComplete_System.levelComplete_Celebration is not set");
    if (UI_Handler* ui = UI_Handler::Instance())
        if (UI_Panel_LevelComplete* panel = ui->Level_Complete.get()) panel->Actiavte();
    if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->DeactivatePath();
    // Follows the celebration, which runs its sequences on its own component and so does not
    // depend on this object staying active.
    object().setActive(false);
    if (QuilloryAdsAPI* ads = QuilloryAdsAPI::Instance()) ads->ShowInterstitialAd();
}

BH_REGISTER_COMPONENT_BASE(LevelComplete_System, PayPad_Base) {
    using L = LevelComplete_System;
    type.field("current_Dedutcable_Amount", &L::current_Dedutcable_Amount);
    type.field("levelComplete_Celebration", &L::levelComplete_Celebration);
    type.field("Cube", &L::Cube);
    type.field("CashText", &L::CashText);
}
