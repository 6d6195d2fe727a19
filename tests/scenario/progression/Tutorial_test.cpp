// The first level's tutorial played through the real level 1 in the game scene: each step
// completed by its own gameplay event, the flags, the panel, the guide path along the navigation
// mesh, the analytics reports, and the resume after a restart.
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIText.h"
#include "game/core/ShowPath.h"
#include "game/level/Tutorial_Manager.h"
#include "game/ui/UI_Panel_Tutorial.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "tests/scenario/progression/ProgressionScene.h"

namespace {

std::vector<std::string>* g_events = nullptr;

}  // namespace

class Tutorial : public ProgressionScene {
  protected:
    void SetUp() override {
        ProgressionScene::SetUp();
        // A new player: none of the flags the carrying tests set for themselves.
        for (const char* key : Tutorial_Manager::kStepFlags) bh::PlayerPrefs::DeleteKey(key);
        g_events = &events;
        GA_Events_Tarn::customEventTap = [](const std::string& e) { g_events->push_back(e); };
    }
    void TearDown() override {
        GA_Events_Tarn::customEventTap = nullptr;
        g_events = nullptr;
        ProgressionScene::TearDown();
    }
    Tutorial_Manager& manager() const { return *Tutorial_Manager::Instance(); }
    UI_Panel_Tutorial& tutorialPanel() const { return *UI_Handler::Instance()->uI_Panel_Tutorial; }
    std::string panelText() const { return tutorialPanel().tutorial_Text->text; }
    bool panelShown() const { return tutorialPanel().object().activeInHierarchy(); }
    ShowPath& guide() const { return *player().getComponent<ShowPath>(); }
    bool guideShown() const {
        return guide().enabled() && guide().lineRenderer && guide().lineRenderer->enabled();
    }
    static std::vector<int> flags() {
        std::vector<int> out;
        for (const char* key : Tutorial_Manager::kStepFlags)
            out.push_back(bh::PlayerPrefs::GetInt(key));
        return out;
    }
    /// The flags as they stand once the first `n` steps are done.
    static std::vector<int> firstSteps(int n) {
        std::vector<int> out(7, 0);
        for (int i = 0; i < n; ++i) out[i] = 1;
        return out;
    }
    std::vector<std::string> events;
};

TEST_F(Tutorial, ANewPlayerPlaysEveryStepByItsOwnEventInOrder) {
    start(1);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panelText(), "Pick Up Coins");
    EXPECT_TRUE(guideShown());
    EXPECT_EQ(guide().target.get(), levelRoot()->LevelStart_CoinPos.get());
    EXPECT_EQ(flags(), firstSteps(0));

    struct Step {
        const char* text;    // the instruction once the step is done
        bh::Object* target;  // where the path leads then
    };
    bh::Object& tableObj = manager().unlockedParameters_Table->object();
    const Step steps[] = {
        {"Unlock Cooker And Table", &tableObj},
        {"Unlock Table", &tableObj},
        {"Pick Up Boxes", &pile()->object()},
        {"Deliver Boxes at Cooker", cooker(1).WaiterStaning_Pos_For_Boxes.get()},
        {"Pick Up Cooked Burger", &cookerPad(1).object()},
        {"Deliver Burger at Table", &tableObj},
    };
    auto after = [&](int n) {
        SCOPED_TRACE("step " + std::to_string(n));
        EXPECT_EQ(flags(), firstSteps(n));
        EXPECT_EQ(Tutorial_Manager::currentStep(), n + 1);
        if (n <= 6) {
            EXPECT_EQ(panelText(), steps[n - 1].text);
            EXPECT_EQ(guide().target.get(), steps[n - 1].target);
            EXPECT_TRUE(guideShown());
        }
    };

    // 1: the gift coins.
    bh::Object* gift = levelRoot()->giftCoinStack.get();
    ASSERT_NE(gift, nullptr);
    touch(*gift);
    ASSERT_TRUE(runUntil([] { return Tutorial_Manager::currentStep() == 2; }, 10));
    after(1);
    // 2 and 3: the cooker, then the table.
    setCash(2000);
    ASSERT_TRUE(payUntil(
        cookerPad(1), [] { return Tutorial_Manager::currentStep() == 3; }, 60));
    after(2);
    ASSERT_TRUE(payUntil(
        tablePad(1), [] { return Tutorial_Manager::currentStep() == 4; }, 60));
    after(3);
    // 4: boxes from the pile.
    restore(*pile(), 6);
    stand(*pile());
    ASSERT_TRUE(runUntil([] { return Tutorial_Manager::currentStep() == 5; }, 10));
    runFor(1.5);
    after(4);
    // 5: into the cooker's drop area.
    stand(*drop());
    ASSERT_TRUE(runUntil([] { return Tutorial_Manager::currentStep() == 6; }, 10));
    ASSERT_TRUE(runUntil([&] { return carried(RawMaterial::Box) == 0; }, 20));
    away();
    after(5);
    // 6: a cooked burger off the tray.
    ASSERT_TRUE(runUntil([&] { return tray()->CurrentActive_Products > 0; }, 30));
    stand(*tray());
    ASSERT_TRUE(runUntil([] { return Tutorial_Manager::currentStep() == 7; }, 10));
    runFor(1);
    after(6);
    // 7: the burger to the seated table.
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    setOrder(t, {{RawMaterial::Burger, 1}});
    standAt(t);
    ASSERT_TRUE(runUntil([] { return Tutorial_Manager::currentStep() == 8; }, 10));
    EXPECT_EQ(flags(), firstSteps(7));
    EXPECT_EQ(bh::PlayerPrefs::GetInt(Tutorial_Manager::Tutorial_Complete_Pref), 1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(guideShown());

    const std::vector<std::string> expected = {
        "Tutorial_Coins_Picked_Succsessfully",
        "Tutorial_Cooker_Unlocked_Succsessfully",
        "Tutorial_Table_Unlocked_Succsessfully",
        "Tutorial_Boxes_Picked_Succsessfully",
        "Tutorial_Boxes_Delivered_to_Cooker_Succsessfully",
        "Tutorial_Burgers_Picked_From_Cooker_Succsessfully",
        "Tutorial_Burgers_Delivered_to_Table_Succsessfully",
        "Tutorial_Completed_Succsessfully",
    };
    EXPECT_EQ(events, expected);

    // A restart finds the tutorial over and reports nothing again.
    start(1, 2);
    runFor(3);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(guideShown());
    EXPECT_EQ(events, expected);
}

TEST_F(Tutorial, OutOfOrderReportsSetOnlyTheirOwnFlag) {
    start(1);
    manager().Boxes_Picked();  // a box before the coins
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(panelText(), "Deliver Boxes at Cooker");
    // The unlock reports do nothing while their area is still locked.
    manager().Cooker_Unlocked();
    manager().Table_Unlocked();
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
    manager().Boxes_Picked();
    EXPECT_EQ(events, std::vector<std::string>{"Tutorial_Boxes_Picked_Succsessfully"});
    // Opening the table before the cooker points at the cooker's pad.
    bh::PlayerPrefs::SetInt(Tutorial_Manager::CoinPicked_Pref, 1);
    cooker(1);
    setCash(2000);
    ASSERT_TRUE(payUntil(
        tablePad(1),
        [] { return bh::PlayerPrefs::GetInt(Tutorial_Manager::TableUnlocked_Pref) == 1; }, 60));
    EXPECT_EQ(panelText(), "Unlock Cooker");
    EXPECT_EQ(guide().target.get(), &cookerPad(1).object());
}

struct ResumeCase {
    std::vector<int> saved;  // the seven step flags
    const char* text;        // the panel's text, "" when hidden
    const char* target;      // what the path leads to, by role
    bool furtherTables;      // whether the further tables show
};

class TutorialResume : public Tutorial, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(TutorialResume, ARestartShowsTheFirstStepNotDone) {
    const ResumeCase& c = GetParam();
    for (int i = 0; i < 7; ++i)
        bh::PlayerPrefs::SetInt(Tutorial_Manager::kStepFlags[i], c.saved[i]);
    start(1);
    // On the floor by the gift coins, where a new player stands.
    player().setPosition(levelRoot()->LevelStart_CoinPos->position() + bh::Vec3{1.5f, 0, 1.5f});
    // Two further tables for the level 1 tutorial to show and hide (the level has only one).
    bh::Object& t2 = world->createObject("Table2", &levelRoot()->object());
    bh::Object& t3 = world->createObject("Table3", &levelRoot()->object());
    t2.setActive(!c.furtherTables);
    t3.setActive(!c.furtherTables);
    manager().unlockedParameters_Table2 = &t2;
    manager().unlockedParameters_Table3 = &t3;
    manager().Initilize_Tutorial();

    const std::string target = c.target;
    bh::Object* expected = nullptr;
    if (target == "coins") expected = levelRoot()->LevelStart_CoinPos.get();
    if (target == "cookerPad") expected = &cookerPad(1).object();
    if (target == "tablePad") expected = &tablePad(1).object();
    if (target == "boxes") expected = &pile()->object();
    if (target == "drop") expected = cooker(1).WaiterStaning_Pos_For_Boxes.get();
    if (target == "table") expected = &manager().unlockedParameters_Table->object();
    if (*c.text) {
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(panelText(), c.text);
        EXPECT_TRUE(guideShown());
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(guide().target.get(), expected);
        // The line follows the mesh from the player to the target.
        runFor(0.1);
        ASSERT_GE(guide().navigationPath.size(), 2u);
        EXPECT_EQ(guide().lineRenderer->positionCount(),
                  static_cast<int>(guide().navigationPath.size()));
    } else {
        EXPECT_FALSE(panelShown());
        EXPECT_FALSE(guideShown());
    }
    // The last three steps leave the further tables as they are.
    const bool leftAlone =
        target == "drop" || target == "table" || (target == "cookerPad" && c.saved[4]);
    if (!leftAlone) {
        EXPECT_EQ(t2.activeSelf(), c.furtherTables);
    }
    EXPECT_TRUE(events.empty()) << "a resume reports nothing";
}

INSTANTIATE_TEST_SUITE_P(
    SavedFlags, TutorialResume,
    ::testing::Values(
        ResumeCase{{0, 0, 0, 0, 0, 0, 0}, "Pick Up Coins", "coins", false},
        ResumeCase{{1, 0, 0, 0, 0, 0, 0}, "Unlock Cooker And Table", "cookerPad", false},
        // A table bought before the cooker stays shown with its further tables.
        ResumeCase{{1, 0, 1, 0, 0, 0, 0}, "Unlock Cooker And Table", "cookerPad", true},
        ResumeCase{{1, 1, 0, 0, 0, 0, 0}, "Unlock Cooker And Table", "tablePad", false},
        ResumeCase{{1, 1, 1, 0, 0, 0, 0}, "Pick Up Boxes", "boxes", true},
        ResumeCase{{1, 1, 1, 1, 0, 0, 0}, "Deliver Boxes at Cooker", "drop", true},
        ResumeCase{{1, 1, 1, 1, 1, 0, 0}, "PickUp Cooked Burger", "cookerPad", true},
        ResumeCase{{1, 1, 1, 1, 1, 1, 0}, "Deliver Burger at Table", "table", true},
        ResumeCase{{1, 1, 1, 1, 1, 1, 1}, "", "", true}));

TEST_F(Tutorial, TheGuidePathGoesAroundTheCounterAndEndsWhenItsTargetIsGone) {
    start(1);
    bh::Object* counter = find("Furniture/Counter");
    ASSERT_NE(counter, nullptr);
    // From one side of the counter to the other: the straight line crosses it, the path not.
    const bh::Vec3 c = counter->position();
    bh::Object& goal = world->createObject("Goal", &levelRoot()->object());
    goal.setPosition(c + bh::Vec3{0, 0, 2.5f});
    player().setPosition(c - bh::Vec3{0, 0, 2.5f});
    manager().DrawNewPath(&goal);
    runFor(0.1);
    const std::vector<bh::Vec3>& corners = guide().navigationPath;
    ASSERT_GE(corners.size(), 3u) << "a straight line through the counter";
    for (const bh::Vec3& p : corners)
        EXPECT_TRUE(world->system<bh::NavMesh>().isOnMesh(p, 0.2f)) << p.x << "," << p.z;

    world->destroy(goal);
    runFor(0.1);
    EXPECT_FALSE(guideShown());
    EXPECT_TRUE(guide().navigationPath.empty());
    manager().DrawNewPath(nullptr);
    EXPECT_FALSE(guideShown());
}

TEST_F(Tutorial, OtherLevelsHaveNoTutorialAndItsInstanceIsGoneWithLevelOne) {
    start(1);
    ASSERT_NE(Tutorial_Manager::Instance(), nullptr);
    start(2);
    EXPECT_EQ(Tutorial_Manager::Instance(), nullptr);
    runFor(3);
    EXPECT_FALSE(guideShown());
}
