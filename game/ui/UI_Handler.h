#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Panel_GamePlay.h"

/// The game scene's screen panels and the wallet. Panels other than the gameplay panel come
/// with the game panels.
class UI_Handler : public bh::Component {
    BH_COMPONENT(UI_Handler)
  public:
    static inline bh::Ref<UI_Handler> Instance;
    bh::Ref<UI_Panel_GamePlay> GamePlay;
    bh::Ref<GameplayCurrency> _GameplayCurrency;

    void Awake() override { Instance = this; }
    /// Brings up the panels: the gameplay panel initialised and shown.
    void Start() override {
        if (UI_Panel_GamePlay* g = GamePlay.get()) {
            g->Initialize();
            g->Activate();
        }
    }
};
