// Synchronous scene loads that replace a level while the replaced scenes' objects still stand
// (they go at the end of the frame): the new scenes' managers take over and the level plays.
#include <gtest/gtest.h>

#include <string>

#include "game/core/All_Raw_Material_Info.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "game/ui/Items_In_Player_UI_Manager.h"
#include "game/ui/UI_Handler.h"
#include "tests/game/GameFixture.h"

namespace {

/// Reopens the game scene from its own Update, as the level cycle does after a completion; it
/// lives in the level scene that the load replaces.
class ReopenGame : public bh::Component {
    BH_COMPONENT(ReopenGame)
  public:
    void Update() override {
        if (done) return;
        done = true;
        ostra::LevelManager::Instance()->InceraseLevel();
        auto r = world().system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single);
        EXPECT_TRUE(r.ok()) << r.error();
    }
    bool done = false;
};

}  // namespace

class SceneReload : public GameFixture {
  protected:
    /// Every manager of the level and the game scene is the one of `level` and of the open game
    /// scene, and each of them is the only one left once the frame is over.
    void expectManagersOf(const std::string& level) {
        auto sceneOf = [](bh::Component* c) {
            return c ? c->object().scene()->name() : std::string("(none)");
        };
        EXPECT_EQ(sceneOf(Level_Base::Instance()), level);
        EXPECT_EQ(sceneOf(PoolingManager::Instance()), level);
        EXPECT_EQ(sceneOf(LevelDataHolder_ForDatabase::Instance()), level);
        EXPECT_EQ(sceneOf(LevelStart_Truck_Unloading::Instance()), level);
        EXPECT_EQ(sceneOf(Items_In_Player_UI_Manager::Instance()), level);
        EXPECT_EQ(sceneOf(ReferenceManager::Instance()), level);
        EXPECT_EQ(sceneOf(All_Raw_Material_Info::instance()), level);
        EXPECT_EQ(sceneOf(ostra::LevelManager::Instance()), "Game");
        EXPECT_EQ(sceneOf(UI_Handler::Instance()), "Game");
    }
    void expectOneOfEach() {
        EXPECT_EQ(world->findObjectsOfType<Level_Base>(true).size(), 1u);
        EXPECT_EQ(world->findObjectsOfType<PoolingManager>(true).size(), 1u);
        EXPECT_EQ(world->findObjectsOfType<ostra::LevelManager>(true).size(), 1u);
        EXPECT_EQ(world->findObjectsOfType<UI_Handler>(true).size(), 1u);
    }
    /// The level's start truck unloads and the start sequences run, once.
    void expectLevelStarts() {
        Level_Base* level = Level_Base::Instance();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(runUntil([&] { return level->startSequencesCount > 0; }, 60));
        runFor(1);
        EXPECT_EQ(level->startSequencesCount, 1);
    }
};

TEST_F(SceneReload, ReopeningTheGameSceneLoadsEachLevelOfTheCycle) {
    openGame();
    runFor(2);
    for (int next = 2; next <= 5; ++next) {
        ostra::LevelManager::Instance()->InceraseLevel();
        auto r = world->system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single);
        ASSERT_TRUE(r.ok()) << r.error();
        const std::string name = ostra::LevelManager::levelSceneName(next);
        ASSERT_NE(levelScene(), nullptr) << name;
        EXPECT_EQ(levelScene()->name(), name);
        expectManagersOf(name);
        frame();
        expectManagersOf(name);
        expectOneOfEach();
        runFor(1);
    }
    expectLevelStarts();
}

TEST_F(SceneReload, ALevelObjectReopeningTheGameSceneLeavesTheNextLevelPlaying) {
    openGame();
    runFor(2);
    world->createObject("Reopen", world->findByPath("Level_01/Level")).addComponent<ReopenGame>();
    frame();
    ASSERT_NE(levelScene(), nullptr);
    EXPECT_EQ(levelScene()->name(), "Level_02");
    expectManagersOf("Level_02");
    expectOneOfEach();
    expectLevelStarts();
}

TEST_F(SceneReload, LevelsSwappedTwiceInOneFrameLeaveTheLastOne) {
    openGame();
    runFor(2);
    auto& scenes = world->system<bh::SceneManager>();
    ostra::LevelManager* loader = ostra::LevelManager::Instance();
    ASSERT_TRUE(scenes.unloadScene("Level_01"));
    loader->LoadAdditiveScene("Level_02");
    expectManagersOf("Level_02");
    ASSERT_TRUE(scenes.unloadScene("Level_02"));
    loader->LoadAdditiveScene("Level_03");
    expectManagersOf("Level_03");
    frame();
    EXPECT_EQ(levelScene()->name(), "Level_03");
    expectManagersOf("Level_03");
    expectOneOfEach();
    expectLevelStarts();
}
