// The new-item pop-up, the settings menu, haptics and the coin bonus through the game scene.
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/ui/UI_Panel_CoinBonus.h"
#include "game/ui/UI_SettingHandler.h"
#include "game/ui/Vibration_Manager.h"
#include "game/ui/WarningPanel.h"
#include "tests/scenario/completion/CompletionScene.h"

namespace {
// A missing component counts as hidden, and so does one whose own flag is on but whose parent is
// hidden.
bool shown(const bh::Component* c) {
    return c && c->object().activeInHierarchy();
}
}  // namespace

class PopUp : public CompletionScene {
  protected:
    // Opens the game for one frame only, without setting a level or waiting for its start sequence
    // as start() does. The base set-up has to run first.
    void SetUp() override {
        CompletionScene::SetUp();
        openGame();
        frame();
    }
};

TEST_F(PopUp, RevealsTheIconThenTheRewardThenNoThanks) {
    struct Moment {
        double at;
        bool icon, reward, noThanks;
    };
    // The times sit on both sides of each reveal: the icon appears between 0.1 and 0.3 s, the
    // reward between 0.3 and 0.6 s, and the no-thanks button between 4.4 and 4.6 s.
    const Moment moments[] = {{0.1, false, false, false},
                              {0.3, true, false, false},
                              {0.6, true, true, false},
                              {4.4, true, true, false},
                              {4.6, true, true, true}};
    popUp().Activate();
    const double t0 = world->time().time;
    for (const Moment& m : moments) {
        // Runs up to an absolute time since t0, so frame rounding does not add up from row to row.
        // The second row runs about 0.2 s, not 0.3 s.
        runFor(t0 + m.at - world->time().time);
        EXPECT_TRUE(popUp().MainPanel->activeInHierarchy()) << m.at;
        EXPECT_EQ(shown(popUp().newItemIcon.get()), m.icon) << m.at;
        EXPECT_EQ(shown(popUp().RewardButton.get()), m.reward) << m.at;
        EXPECT_EQ(shown(popUp().NoThanksButton.get()), m.noThanks) << m.at;
    }
}

TEST_F(PopUp, TheIndexAdvancesPerShowingAndWrapsWithoutRunningPastTheIcons) {
    UI_NewItemPopUp& p = popUp();
    p.ItemIcons = {{"Icon_Donut"}, {"Icon_Corn"}, {"Icon_Fish"}, {"Icon_Sushi"}};
    // Index 3 is the last of the four icons, so the next showing has to wrap.
    bh::PlayerPrefs::SetInt("NewItemPref", 3);
    p.Initialize();
    p.Activate();
    EXPECT_EQ(p.newItemIcon->sprite.name, "Icon_Sushi");
    // The stored index is allowed to stand one past the end: 4 with four icons. Wrapping is left
    // to the next reader, which must do it before indexing the list.
    EXPECT_EQ(bh::PlayerPrefs::GetInt("NewItemPref"), 4);
    p.Activate();  // a second showing in the same scene wraps here
    EXPECT_EQ(p.newItemIcon->sprite.name, "Icon_Donut");
    p.Initialize();  // the next start wraps the stored index
    EXPECT_EQ(UI_NewItemPopUp::NextItem, 0);

    // With no icons there is nothing to wrap by or to index, yet the panel must still open so that
    // the player can go on.
    p.ItemIcons.clear();
    p.Activate();
    EXPECT_TRUE(p.newItemIcon->sprite.empty()) << "no icon to show: none is shown";
    EXPECT_TRUE(p.MainPanel->activeSelf());
}

TEST_F(PopUp, TheRewardAnswerAndNoThanksTogetherLoadTheNextLevelOnce) {
    popUp().Activate();
    // Long enough for the no-thanks button, the last to appear, to be shown.
    runFor(5);
    ostra::LevelManager* first = ostra::LevelManager::Instance();
    int loads = 0;
    ostra::LevelManager* seen = first;
    // Both buttons are pressed before another frame runs, so the second press arrives while the
    // first one's load is still pending.
    ASSERT_TRUE(popUp().RewardButton->press());
    ASSERT_TRUE(popUp().NoThanksButton->press());
    for (int i = 0; i < 6 * 60; ++i) {
        frame();
        // Each loaded scene brings its own level manager, so a changed instance pointer counts as
        // one load.
        if (ostra::LevelManager::Instance() != seen) {
            seen = ostra::LevelManager::Instance();
            ++loads;
        }
    }
    EXPECT_EQ(loads, 1);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(bh::PlayerPrefs::GetInt(GameplayCurrency::Cash_pref, -1), 0);
}

TEST_F(PopUp, AnAdAnswerForAPopUpThatWentIsDropped) {
    // The reference turns false when the pop-up is destroyed, which is checked before the late
    // answer is sent.
    bh::Ref<UI_NewItemPopUp> p = &popUp();
    ostra::LevelManager* loader = ostra::LevelManager::Instance();
    p->Activate();
    // Called directly, without waiting for the button to be revealed, to leave an ad request open
    // when the pop-up goes.
    p->RewardPressed();
    world->destroy(p->object());
    frame();
    ASSERT_FALSE(p);
    ASSERT_TRUE(WarningPanel::Instance);
    WarningPanel::Instance->WatchedCompleteAd();
    // Gives a delayed level load time to happen before the manager is compared.
    runFor(4);
    EXPECT_EQ(ostra::LevelManager::Instance(), loader) << "no level load for a gone pop-up";
}

TEST_F(PopUp, ACoinBonusRewardWithoutABonusPadGivesNothing) {
    UI_Panel_CoinBonus& bonus = *UI_Handler::Instance()->uI_Panel_CoinBonus;
    EXPECT_FALSE(bonus.object().activeSelf()) << "hidden at the start";
    bonus.Actiavte();
    const int before = wallet().CashAmount;
    // Neither answer may pay or close the panel when there is no pad behind the bonus.
    for (bool watched : {false, true}) {
        bonus.GiveReward(watched);
        EXPECT_EQ(wallet().CashAmount, before);
        EXPECT_TRUE(bonus.object().activeSelf());
    }
}

using Settings = PopUp;

TEST_F(Settings, EachToggleStoresItsValueShowsItsIconAndSetsItsFlag) {
    UI_SettingHandler& menu = *UI_Handler::Instance()->uI_SettingHandler;
    EXPECT_FALSE(menu.object().activeSelf());
    UI_Handler::Instance()->GamePlay->Actiavte();  // as after the level's start
    // Pointers to members let one loop run the same checks on the sound and the vibration toggle.
    struct Toggle {
        const char* key;
        bh::Ref<bh::UIButton> UI_SettingHandler::*button;
        bh::Ref<bh::Object> UI_SettingHandler::*on;
        bh::Ref<bh::Object> UI_SettingHandler::*off;
        bool (*flag)();
    };
    const Toggle toggles[] = {
        {"SoundsPref", &UI_SettingHandler::Sound_Button, &UI_SettingHandler::Sound_On,
         &UI_SettingHandler::SoundOff, &UI_SettingHandler::GetSoundStatus},
        {"VibPref", &UI_SettingHandler::Vib_Button, &UI_SettingHandler::Vib_On,
         &UI_SettingHandler::Vib_Off, &UI_SettingHandler::GetVibStatus},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(bh::PlayerPrefs::GetInt(t.key, -1), 1) << "created on at the UI start";
        // Opened twice: one press still toggles once.
        for (int open = 0; open < 2; ++open) {
            ASSERT_TRUE(UI_Handler::Instance()->GamePlay->Setting_Btn->press());
            ASSERT_TRUE(menu.object().activeSelf());
            ASSERT_TRUE(menu.Cross_Button->press());
            ASSERT_FALSE(menu.object().activeSelf());
        }
        menu.ActivateSetting_Menu();
        // The setting starts at 1, so the first press stores 0 and the second brings back 1,
        // leaving it on again.
        for (int v : {0, 1}) {
            ASSERT_TRUE((menu.*t.button)->press());
            EXPECT_EQ(bh::PlayerPrefs::GetInt(t.key, -1), v);
            EXPECT_EQ(t.flag(), v == 1);
            EXPECT_EQ((menu.*t.on)->activeSelf(), v == 1);
            EXPECT_EQ((menu.*t.off)->activeSelf(), v == 0);
        }
        menu.DisableSetting_Menu();
    }
}

TEST_F(Settings, VibrationOffStopsEveryLaterHapticAlsoAfterARestart) {
    UI_SettingHandler& menu = *UI_Handler::Instance()->uI_SettingHandler;
    menu.ActivateSetting_Menu();
    ASSERT_TRUE(menu.Vib_Button->press());
    menu.DisableSetting_Menu();
    // Goes through the manager's three calls, one for each impact strength counted below, so the
    // mute is tested where the game asks for haptics.
    auto playAll = [] {
        Vibration_Manager& v = *Vibration_Manager::Instance();
        v.Light_Vib_ProductPickUp();
        v.Rigid_Vib_DeliverProduct();
        v.Medium_Vib_CoinCollect();
    };
    auto played = [] {
        return bh::Haptics::playCount(bh::HapticImpact::Light) +
               bh::Haptics::playCount(bh::HapticImpact::Rigid) +
               bh::Haptics::playCount(bh::HapticImpact::Medium);
    };
    // Drops whatever was counted before, so that zero afterwards refers to playAll alone.
    bh::Haptics::resetCounts();
    playAll();
    EXPECT_EQ(played(), 0u);

    // A new run of the program: the flags start on, the UI start reads the stored setting.
    UI_SettingHandler::IsViberationActive = true;
    openGame();
    frame();
    EXPECT_FALSE(UI_SettingHandler::IsViberationActive);
    playAll();
    EXPECT_EQ(played(), 0u);

    // The restart built a new UI, so the menu has to be fetched again; the earlier reference
    // belongs to the old scene.
    UI_SettingHandler& again = *UI_Handler::Instance()->uI_SettingHandler;
    again.ActivateSetting_Menu();
    ASSERT_TRUE(again.Vib_Button->press());
    playAll();
    // The counts were not reset since the muted calls, so exactly one of each also shows that
    // those calls were dropped and not played late.
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Light), 1u);
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Rigid), 1u);
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Medium), 1u);
}
