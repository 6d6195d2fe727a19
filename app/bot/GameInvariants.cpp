#include "app/bot/GameInvariants.h"

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Handler.h"

namespace app {

std::string GameInvariants::check() {
    if (std::string v = cash(); !v.empty()) return v;
    return "";
}

std::string GameInvariants::cash() const {
    UI_Handler* ui = UI_Handler::Instance();
    GameplayCurrency* w = ui ? ui->_GameplayCurrency.get() : nullptr;
    if (!w) return "";
    if (w->CashAmount < 0) return "negative cash: the balance is " + std::to_string(w->CashAmount);
    const int stored = bh::PlayerPrefs::GetInt(GameplayCurrency::Cash_pref, 0);
    if (bh::PlayerPrefs::HasKey(GameplayCurrency::Cash_pref) && stored != w->CashAmount)
        return "stored cash " + std::to_string(stored) + " is not the balance " +
               std::to_string(w->CashAmount);
    return "";
}

}  // namespace app
