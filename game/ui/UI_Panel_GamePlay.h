#pragma once
// The gameplay panel: the start button, the touch-control area with the joystick, and the
// one-line message strip.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/ui/UI_Panel_base.h"

namespace bh {
class UIButton;
class UIText;
}  // namespace bh

class UI_Panel_GamePlay : public UI_Panel_base {
    BH_COMPONENT(UI_Panel_GamePlay)
  public:
    bh::Ref<bh::Object> TouchControl_Panel;   ///< the joystick area; hidden until the game starts
    bh::Ref<bh::Object> StartButton;          ///< holds the start button
    bh::Ref<bh::Object> NextLevel_Msg_Panel;  ///< the message strip
    bh::Ref<bh::UIButton> Setting_Btn;
    bh::Ref<bh::UIText> Item_Garbage_throw_Text;

    void Start() override;
    /// Hides the message strip and the touch controls, shows the start button.
    void Initialize() override;
    /// Hides the start button, shows the touch controls and lets the player move.
    void StartButton_Pressed();
    /// Shows the settings menu.
    void SettingBtn_Pressed();
    void ActivateNextLevel_OR_Garbage_Msg_Panel(const std::string& txt);
    void DectivateNextLevel_OR_Garbage_Msg_Panel();

  private:
    bool listening_ = false;
};
