#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Prefab.h"
#include "game/core/SceneSingleton.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Panel_CoinBonus.h"
#include "game/ui/UI_Panel_GamePlay.h"
#include "game/ui/UI_Panel_Tutorial.h"
#include "game/ui/UI_Panel_LevelComplete.h"
#include "game/ui/UI_SettingHandler.h"

/// The game scene's screen panels and the wallet. The tutorial panel comes with the tutorial.
class UI_Handler
    : public detail::SceneSingleton<UI_Handler, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(UI_Handler)
  public:
    /// The live handler: the one created last.
    static UI_Handler* Instance() { return live(); }
    bh::Ref<UI_Panel_GamePlay> GamePlay;
    bh::Ref<UI_Panel_LevelComplete> Level_Complete;
    bh::Ref<GameplayCurrency> _GameplayCurrency;
    bh::Ref<UI_Panel_Tutorial> uI_Panel_Tutorial;  ///< shown by the tutorial on the first level
    bh::Ref<UI_SettingHandler> uI_SettingHandler;
    bh::Ref<UI_Panel_CoinBonus> uI_Panel_CoinBonus;
    /// The template of a flying UI cash object (its root has a CashMovement_Animation).
    bh::Prefab Cash_prefeb;

    /// Brings up the panels: each initialised (the settings menu and the coin bonus hidden),
    /// the gameplay panel shown, then the wallet. Both stored settings are read first, so a
    /// setting turned off before a restart holds before the menu is ever opened.
    void Start() override;
};
