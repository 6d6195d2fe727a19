/*
 * Brings the scene's panels up in a fixed order: stored settings, initialisation of the panels,
 * then display of the gameplay panel and the wallet. Each reference is tested, so a scene lacking
 * one of them still starts the rest.
 */
#include "game/ui/UI_Handler.h"

#include "engine/data/Register.h"

void UI_Handler::Start() {
    // The menu supplies its own preference keys; without a menu the loader's defaults apply.
    if (UI_SettingHandler* menu = uI_SettingHandler.get())
        UI_SettingHandler::LoadStoredSettings(menu->SoundPref, menu->VibPref);
    else
        UI_SettingHandler::LoadStoredSettings();
    if (UI_Panel_GamePlay* g = GamePlay.get()) g->Initialize();
    if (UI_Panel_LevelComplete* l = Level_Complete.get()) l->Initialize();
    if (UI_SettingHandler* menu = uI_SettingHandler.get()) menu->Initialize();
    if (UI_Panel_CoinBonus* bonus = uI_Panel_CoinBonus.get()) bonus->Initialize();
    // Shown only after the initialisations above have finished.
    if (UI_Panel_GamePlay* g = GamePlay.get()) g->Actiavte();
    if (GameplayCurrency* w = _GameplayCurrency.get()) w->Actiavte();
}

BH_REGISTER_COMPONENT(UI_Handler) {
    type.field("GamePlay", &UI_Handler::GamePlay);
    type.field("Level_Complete", &UI_Handler::Level_Complete);
    type.field("_GameplayCurrency", &UI_Handler::_GameplayCurrency);
    type.field("uI_Panel_Tutorial", &UI_Handler::uI_Panel_Tutorial);
    type.field("uI_SettingHandler", &UI_Handler::uI_SettingHandler);
    type.field("uI_Panel_CoinBonus", &UI_Handler::uI_Panel_CoinBonus);
    type.field("Cash_prefeb", &UI_Handler::Cash_prefeb);
}
