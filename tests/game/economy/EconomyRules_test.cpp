// The economy rules of --check-scenes, on the shipped level 2 and game scene with one thing
// broken at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/level/Level_Base.h"
#include "game/ui/UI_Handler.h"
#include "tests/game/ShippedLevel.h"

namespace {

// A shipped scene of the caller's choice, loaded afresh, plus a builder for a deliberately faulty
// coin stack.
struct Loaded : bhtest::ShippedLevel {
    explicit Loaded(const char* sceneName) : ShippedLevel(sceneName) {}
    /// A stack built here, inactive: a root with `root` and one coin with only a
    /// SingleCoinTrigger, and a second coin one level deeper.
    template <class Root>
    bh::Prefab looseStack() {
        // The shelf belongs to the loaded scene and is switched off before the stack is built, so
        // the template's coins take no part in the level.
        bh::Object& shelf = w.createObject("Shelf", nullptr, scene);
        shelf.setActive(false);
        bh::Object& stack = w.createObject("LooseStack", &shelf);
        // The caller picks the root component. With CoinStackTrigger the root is in order, and the
        // findings come from the coins below it.
        stack.addComponent<Root>();
        bh::Object& coin = w.createObject("Coin", &stack);
        // Left without a Rigidbody and a trigger collider, so this one coin yields two separate
        // findings.
        coin.addComponent<SingleCoinTrigger>();
        // The deeper coin has body and trigger and is wrong only in its depth: it hangs under
        // Coin, not under the stack, and is reported as Coin/Deep.
        bh::Object& deep = w.createObject("Deep", &coin);
        deep.addComponent<SingleCoinTrigger>();
        deep.addComponent<bh::Rigidbody>();
        deep.addComponent<bh::SphereCollider>()->isTrigger = true;
        return bh::Prefab::of(&stack);
    }
};

// Like the dining cases, but with the scene to load, because the wallet and the UI coin are
// checked in Game and the coin pools in a level.
struct Case {
    const char* name;
    const char* scene;
    std::function<void(Loaded&)> breakIt;
    const char* expected;
};

}  // namespace

TEST(EconomyRules, TheShippedScenesPass) {
    // The scenes that the cases below break, Level_02 and Game, are among these, so their findings
    // can be put down to the breakage.
    for (const char* name : {"Level_01", "Level_02", "Level_05", "Game"}) {
        Loaded s(name);
        ASSERT_NE(s.scene, nullptr) << name;
        EXPECT_EQ(s.report(), "") << name;
    }
}

TEST(EconomyRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    // An empty prefab or a null pointer stands for a reference left unset, while a wrong but
    // existing template must be caught by its content. CoinMovemnetSpeed is a duration in seconds
    // despite its name: 6 is rejected as too long and 0 as no launch at all.
    const Case cases[] = {
        {"a pool of the wrong size", "Level_02",
         [](Loaded& s) {
             // The large template is a valid stack in itself; only its size disagrees with the
             // pool that holds it. The report names both sizes, the template's first.
             s.one<PoolingManager>().productPooling_Coins_Small->ItemToPool =
                 bh::Prefab("CoinStack_Large");
         },
         "\"Level/Pools/CoinPool_Small\", component \"ProductPooling_Coins\", field "
         "\"ItemToPool\": the template CoinStack_Large is of the size Large, not Small"},
        {"a reference template of the wrong size", "Level_02",
         [](Loaded& s) {
             // The same size rule holds for the templates in the reference manager, which are
             // separate fields from the pools' and are therefore broken separately.
             s.one<ReferenceManager>().CoinStack_Medium = bh::Prefab("CoinStack_Small");
         },
         "field \"CoinStack_Medium\": the template CoinStack_Small is of the size Small, not "
         "Medium"},
        {"a stack without its trigger component", "Level_02",
         [](Loaded& s) {
             // The gift stack is a real template but lacks the component expected on a pooled
             // stack's root. The reverse mix-up, a pooled stack used as the gift, has its own case
             // further down.
             s.one<PoolingManager>().productPooling_Coins_Large->ItemToPool =
                 bh::Prefab("CoinStack_Gift");
         },
         "the template CoinStack_Gift has no CoinStackTrigger on its root"},
        {"a coin without body or trigger", "Level_02",
         [](Loaded& s) {
             // This case and the next two use the same loose stack and differ only in the finding
             // they look for: the missing body, the missing trigger and the coin one level too
             // deep. All three must therefore appear in one report.
             s.one<PoolingManager>().productPooling_Coins_Medium->ItemToPool =
                 s.looseStack<CoinStackTrigger>();
         },
         "the template LooseStack: the coin Coin has no Rigidbody"},
        {"a coin without trigger", "Level_02",
         [](Loaded& s) {
             s.one<PoolingManager>().productPooling_Coins_Medium->ItemToPool =
                 s.looseStack<CoinStackTrigger>();
         },
         "the coin Coin has no trigger collider for the player to touch"},
        {"a coin that is no direct child", "Level_02",
         [](Loaded& s) {
             s.one<PoolingManager>().productPooling_Coins_Medium->ItemToPool =
                 s.looseStack<CoinStackTrigger>();
         },
         "the coin Coin/Deep is not a direct child of the stack"},
        {"a gift that is a table's stack", "Level_02",
         [](Loaded& s) { s.one<Level_Base>().firstTime_CoinStack = bh::Prefab("CoinStack_Small"); },
         "\"Level\", component \"Level_Base\", field \"firstTime_CoinStack\": the template "
         "CoinStack_Small has no Start_Gift_Coin_Stack on its root"},
        {"no gift", "Level_02", [](Loaded& s) { s.one<Level_Base>().firstTime_CoinStack = {}; },
         "field \"firstTime_CoinStack\": names no template"},
        {"no head point", "Level_02",
         [](Loaded& s) { s.one<ReferenceManager>().Player_Head_pos = nullptr; },
         "field \"Player_Head_pos\": names no object"},
        {"no coin picker", "Level_02",
         [](Loaded& s) { s.w.findByPath("Level_02/Level/Player/CoinPicker")->tag = "Untagged"; },
         "has no trigger collider tagged \"CoinPicker\""},
        {"a launch longer than the recycle", "Level_02",
         [](Loaded& s) { s.one<ReferenceManager>().CoinMovemnetSpeed = 6; },
         "field \"CoinMovemnetSpeed\": is 6.000000; a coin's launch takes this many seconds"},
        {"no launch time", "Level_02",
         [](Loaded& s) { s.one<ReferenceManager>().CoinMovemnetSpeed = 0; },
         "field \"CoinMovemnetSpeed\": is 0.000000"},
        {"no counter", "Game", [](Loaded& s) { s.one<GameplayCurrency>().Cash_text = nullptr; },
         "\"UI/Wallet\", component \"GameplayCurrency\", field \"Cash_text\": names no counter"},
        {"no UI coin", "Game", [](Loaded& s) { s.one<UI_Handler>().Cash_prefeb = {}; },
         "component \"UI_Handler\", field \"Cash_prefeb\": names no template"},
        {"a UI coin without its flight", "Game",
         [](Loaded& s) { s.one<UI_Handler>().Cash_prefeb = bh::Prefab("Coin_Single"); },
         "the template Coin_Single has no CashMovement_Animation on its root"},
        {"no wallet", "Game", [](Loaded& s) { s.one<UI_Handler>()._GameplayCurrency = nullptr; },
         "field \"_GameplayCurrency\": names no wallet"},
    };
    for (const Case& c : cases) {
        // Breaking a part changes the loaded scene, so each case loads its own.
        Loaded s(c.scene);
        ASSERT_NE(s.scene, nullptr) << c.name;
        c.breakIt(s);
        std::string out = s.report();
        // Only the expected text is searched for, since a loose stack gives several findings at
        // once.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
    }
}
