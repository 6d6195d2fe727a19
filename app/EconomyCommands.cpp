/*
 * Adds two driver commands around the player's wallet. Both reach it through walletOf, which
 * throws a DriverError while there is no UI handler or it holds no wallet. `cash` gathers the
 * wallet's figures, the stored preference and the coins flying in the world into one JSON object,
 * while `coinburst` resolves the object and checks the count before it touches the wallet.
 */
#include "app/EconomyCommands.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/ui/UI_Handler.h"

namespace app {

namespace {
GameplayCurrency& walletOf() {
    UI_Handler* ui = UI_Handler::Instance();
    GameplayCurrency* w = ui ? ui->_GameplayCurrency.get() : nullptr;
    if (!w) throw DriverError("no wallet: the game scene is not loaded");
    return *w;
}
}  // namespace

nlohmann::json cashJson(bh::World& world) {
    GameplayCurrency& w = walletOf();
    nlohmann::json stored = nullptr;
    bh::PlayerPrefs::Type type;
    // The entry is read by the type it was stored under, so the answer shows what is really saved;
    // with no entry, "stored" stays null.
    if (bh::PlayerPrefs::typeOf(GameplayCurrency::Cash_pref, type)) {
        if (type == bh::PlayerPrefs::Type::Int)
            stored = bh::PlayerPrefs::GetInt(GameplayCurrency::Cash_pref);
        else if (type == bh::PlayerPrefs::Type::Float)
            stored = bh::PlayerPrefs::GetFloat(GameplayCurrency::Cash_pref);
        else
            stored = bh::PlayerPrefs::GetString(GameplayCurrency::Cash_pref);
    }
    int flying = 0;
    world.forEachObject([&](bh::Object& o) {
        // A coin must both be flying and sit in an active hierarchy to count.
        if (auto* c = o.getComponent<SingleCoinTrigger>();
            c && c->isFlying() && o.activeInHierarchy())
            ++flying;
        return true;
    });
    return {{"balance", w.CashAmount},       {"stored", stored},        {"shown", w.shownCash()},
            {"counting", w.isCounting()},    {"hint", w.isHintShown()}, {"coinsInFlight", flying},
            {"uiCoins", w.uiCoinsInFlight()}};
}

void addEconomyCommands(App& app, Driver& driver) {
    driver.add("cash", "cash", [&app](const Driver::Args&) { return cashJson(app.world()); });
    driver.add("coinburst", "coinburst <object path> [count]", [&app](const Driver::Args& a) {
        bh::Object& from = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        // Without a second argument the burst is 10 coins. The range test runs on the long long,
        // so the later cast to int32_t sees only 1 to 100 and cannot cut a value short.
        long long count = a.size() > 1 ? Driver::integer(a, 1, "count") : 10;
        if (count < 1 || count > 100) throw DriverError("count must be from 1 to 100");
        GameplayCurrency& w = walletOf();
        if (!w.isActiveAndEnabled()) throw DriverError("the wallet is hidden");
        w.SpawnCoins_new(from.position(), 0, static_cast<int32_t>(count));
        return nlohmann::json{{"coins", count}};
    });
}

}  // namespace app
