/*
 * Drives the gameplay panel between its waiting state and play. Initialize hides the touch
 * controls and message strip and offers the start button; pressing it swaps the two and sets the
 * shared ReferenceManager::IsGameStart flag. Start connects both buttons, so presses do nothing
 * before it has run.
 */
#include "game/ui/UI_Panel_GamePlay.h"

#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_SettingHandler.h"

void UI_Panel_GamePlay::Start() {
    // A second Start would add the handlers again and run each press twice.
    if (listening_) return;
    listening_ = true;
    bh::Ref<UI_Panel_GamePlay> self(this);
    if (StartButton)
        if (auto* button = StartButton->getComponent<bh::UIButton>())
            button->onClick.AddListener([self] {
                if (self) self->StartButton_Pressed();
            });
    if (Setting_Btn)
        Setting_Btn->onClick.AddListener([self] {
            if (self) self->SettingBtn_Pressed();
        });
}

void UI_Panel_GamePlay::Initialize() {
    if (NextLevel_Msg_Panel) NextLevel_Msg_Panel->setActive(false);
    if (TouchControl_Panel) TouchControl_Panel->setActive(false);
    if (StartButton) StartButton->setActive(true);
}

void UI_Panel_GamePlay::StartButton_Pressed() {
    if (StartButton) StartButton->setActive(false);
    if (TouchControl_Panel) TouchControl_Panel->setActive(true);
    ReferenceManager::IsGameStart = true;
}

void UI_Panel_GamePlay::SettingBtn_Pressed() {
    if (UI_Handler* ui = UI_Handler::Instance())
        if (UI_SettingHandler* menu = ui->uI_SettingHandler.get()) menu->ActivateSetting_Menu();
}

void UI_Panel_GamePlay::ActivateNextLevel_OR_Garbage_Msg_Panel(const std::string& txt) {
    // The text is set before the strip appears, so the previous message is not seen. The strip
    // then stays until it is deactivated or Initialize runs.
    if (Item_Garbage_throw_Text) Item_Garbage_throw_Text->text = txt;
    if (NextLevel_Msg_Panel) NextLevel_Msg_Panel->setActive(true);
}

void UI_Panel_GamePlay::DectivateNextLevel_OR_Garbage_Msg_Panel() {
    if (NextLevel_Msg_Panel) NextLevel_Msg_Panel->setActive(false);
}

BH_REGISTER_COMPONENT_BASE(UI_Panel_GamePlay, UI_Panel_base) {
    type.field("TouchControl_Panel", &UI_Panel_GamePlay::TouchControl_Panel);
    type.field("StartButton", &UI_Panel_GamePlay::StartButton);
    type.field("NextLevel_Msg_Panel", &UI_Panel_GamePlay::NextLevel_Msg_Panel);
    type.field("Setting_Btn", &UI_Panel_GamePlay::Setting_Btn);
    type.field("Item_Garbage_throw_Text", &UI_Panel_GamePlay::Item_Garbage_throw_Text);
}
