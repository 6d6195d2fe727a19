#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/economy/GameplayCurrency.h"
#include "game/ui/UI_Panel_base.h"

/// The game scene's screen panels and the wallet. The panels' own behaviour comes with the
/// game panels.
class UI_Handler : public bh::Component {
    BH_COMPONENT(UI_Handler)
public:
    static inline bh::Ref<UI_Handler> Instance;
    bh::Ref<UI_Panel_base> GamePlay;
    bh::Ref<GameplayCurrency> _GameplayCurrency;

    void Awake() override { Instance = this; }
};
