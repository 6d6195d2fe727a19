#pragma once
// A level played inside the game scene, as the level loader opens it: the game scene's wallet
// and gameplay panel are the real ones. The level starts with an empty start truck (its tables
// open two seconds in), and the dining helpers of DiningScene work on it.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/economy/Start_Gift_Coin_Stack.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_GamePlay.h"
#include "tests/scenario/dining/DiningScene.h"

class EconomyScene : public DiningScene {
  protected:
    /// Opens the game scene with the saved level index of `level`; no frame has run.
    void openInGame(int level, uint64_t seed = 1) {
        world.reset();
        bh::PlayerPrefs::SetInt("LevelPref", level - 1);
        world = std::make_unique<bh::World>(context, seed);
        scene = "Level_0" + std::to_string(level);
        auto r = world->system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single);
        ASSERT_TRUE(r.ok()) << r.error();
        Level_Base* root = levelRoot();
        ASSERT_NE(root, nullptr) << scene << " did not load";
        root->All_Objs_GatherAble.clear();
        root->Actual_GatherAble_Objs.clear();
        if (everyAreaOpen) openEveryArea();
    }
    /// The same, then the first frame; the player stands far from everything.
    void loadInGame(int level, uint64_t seed = 1) {
        openInGame(level, seed);
        frame();
        ASSERT_NE(stack(), nullptr);
        parkTruck();
        away();
    }

    GameplayCurrency& purse() const { return *UI_Handler::Instance()->_GameplayCurrency; }
    static int32_t stored() { return bh::PlayerPrefs::GetInt(GameplayCurrency::Cash_pref, -1); }
    UI_Panel_GamePlay& panel() const { return *UI_Handler::Instance()->GamePlay; }
    bool stripShown() const { return panel().NextLevel_Msg_Panel->activeSelf(); }

    /// The player's coin pick-up trigger.
    bh::Collider& picker() const {
        bh::Object* o = player().findChild("CoinPicker");
        return *o->getComponent<bh::Collider>();
    }
    /// The coins of a stack, in hierarchy order, active or not.
    static std::vector<SingleCoinTrigger*> coinsOf(bh::Object& stack) {
        std::vector<SingleCoinTrigger*> out;
        stack.getComponentsInChildren(out, true);
        return out;
    }
    int flying() const {
        int n = 0;
        world->forEachObject([&](bh::Object& o) {
            if (auto* c = o.getComponent<SingleCoinTrigger>(); c && c->isFlying()) ++n;
            return true;
        });
        return n;
    }
    /// Puts the player on `stack` (its coins report the touch at the next physics step).
    void touch(bh::Object& stack) { player().setPosition(stack.position() - bh::Vec3{0, 1, 0}); }
};
