#pragma once
// The tutorial panel: one short instruction for the step the player is on.
#include <string>

#include "engine/core/Handle.h"
#include "game/ui/UI_Panel_base.h"

namespace bh {
class UIText;
}

class UI_Panel_Tutorial : public UI_Panel_base {
    BH_COMPONENT(UI_Panel_Tutorial)
  public:
    bh::Ref<bh::UIText> tutorial_Text;

    // Initialize (no effect), Actiavte and Deactivate are the base panel's.
    void Set_Tutorial_Text(const std::string& tut_txt);
};
