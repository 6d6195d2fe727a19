#pragma once
#include "game/ui/UI_Panel_base.h"

/// The panel shown when the completion price is paid; the base's behaviour.
class UI_Panel_LevelComplete : public UI_Panel_base {
    BH_COMPONENT(UI_Panel_LevelComplete)
};
