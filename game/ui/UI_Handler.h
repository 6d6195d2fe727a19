#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Prefab.h"
#include "game/core/SceneSingleton.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Panel_GamePlay.h"
#include "game/ui/UI_Panel_Tutorial.h"

/// The game scene's screen panels and the wallet. Panels other than the gameplay panel come
/// with the game panels.
class UI_Handler
    : public detail::SceneSingleton<UI_Handler, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(UI_Handler)
  public:
    /// The live handler: the one created last.
    static UI_Handler* Instance() { return live(); }
    bh::Ref<UI_Panel_GamePlay> GamePlay;
    bh::Ref<GameplayCurrency> _GameplayCurrency;
    bh::Ref<UI_Panel_Tutorial> uI_Panel_Tutorial;  ///< shown by the tutorial on the first level
    /// The template of a flying UI cash object (its root has a CashMovement_Animation).
    bh::Prefab Cash_prefeb;

    /// Brings up the panels: the gameplay panel initialised and shown, then the wallet shown.
    void Start() override {
        if (UI_Panel_GamePlay* g = GamePlay.get()) {
            g->Initialize();
            g->Activate();
        }
        if (GameplayCurrency* w = _GameplayCurrency.get()) w->Actiavte();
    }
};
