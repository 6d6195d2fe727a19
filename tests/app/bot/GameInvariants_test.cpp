// The books the bot's soak checks every simulated second, on the real level 1: they hold in
// play, and each broken one is named with the objects involved.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "app/bot/GameInvariants.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/FileHandler.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_GamePlay.h"
#include "tests/engine/platform/TempFolder.h"

TEST(GameInvariants, HoldInPlayAndNameWhatBreaks) {
    bhtest::TempFolder data;
    app::Options o;
    o.headless = o.acceptTerms = true;
    o.dataDir = data.path().string();
    o.level = 1;
    o.logLevel = "off";
    app::App game(o);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    app::GameInvariants books(game.world());
    for (int f = 0; f < 60 * 25; ++f) game.frame();
    UI_Panel_GamePlay* play = UI_Handler::Instance()->GamePlay.get();
    ASSERT_TRUE(play->StartButton->getComponent<bh::UIButton>()->press());
    for (int f = 0; f < 60 * 5; ++f) {
        game.frame();
        ASSERT_EQ(books.check(), "");
    }
    EXPECT_TRUE(ReferenceManager::IsGameStart);

    // The stored cash drifts from the balance.
    GameplayCurrency& wallet = *UI_Handler::Instance()->_GameplayCurrency;
    bh::PlayerPrefs::SetInt(GameplayCurrency::Cash_pref, wallet.CashAmount + 7);
    EXPECT_NE(books.check().find("stored cash"), std::string::npos) << books.check();
    wallet.UpdateCashPref();
    EXPECT_EQ(books.check(), "");

    // A progress file torn half-way.
    LevelDataHolder_ForDatabase& holder = *LevelDataHolder_ForDatabase::Instance();
    const std::string name =
        FileHandler::fileName(holder.baseName(LevelDataHolder_ForDatabase::Kind::Unlock), 0);
    std::ofstream(FileHandler::folder() / name) << "{\"Items\":[{\"areaSta";
    const std::string v = books.files();
    EXPECT_NE(v.find("progress files whole"), std::string::npos) << v;
    EXPECT_NE(v.find(name), std::string::npos) << v;
}
