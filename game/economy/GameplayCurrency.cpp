#include "game/economy/GameplayCurrency.h"

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"

namespace {
int stepFor(int amount) {
    if (amount <= 0 || amount > 1000000) return 0;
    if (amount <= 100) return 1;
    if (amount <= 1000) return 40;
    if (amount <= 10000) return 100;
    if (amount <= 100000) return 500;
    return 5000;
}
}  // namespace

void GameplayCurrency::Initialize() {
    ++initialiseCount;
    if (bh::PlayerPrefs::HasKey(Cash_pref)) CashAmount = bh::PlayerPrefs::GetInt(Cash_pref);
    UpdateCashPref();
}

void GameplayCurrency::AddCash(int amount) {
    CashAmount += amount;
    UpdateCashPref();
}

int GameplayCurrency::get_deductableAmount(int maxAmount) const {
    int step = stepFor(maxAmount);
    // Each lookup with the balance gives a smaller step, so this ends within five rounds.
    while (step > 0 && CashAmount < step) step = stepFor(CashAmount);
    return step;
}

void GameplayCurrency::SubtractCash(int amount, const std::function<void(int)>& callback) {
    if (CashAmount <= 0 || amount <= 0) {
        if (callback) callback(0);
        return;
    }
    CashAmount -= amount;
    int taken = amount;
    if (CashAmount < 0) {
        CashAmount = 0;
        taken = 0;
    }
    UpdateCashPref();
    if (callback) callback(taken);
}

void GameplayCurrency::UpdateCashPref() {
    bh::PlayerPrefs::SetInt(Cash_pref, CashAmount);
}

BH_REGISTER_COMPONENT(GameplayCurrency) {
    type.field("CashAmount", &GameplayCurrency::CashAmount);
}
