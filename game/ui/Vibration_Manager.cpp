/*
 * Turns three gameplay moments into haptic impacts, each skipped while vibration is off. The
 * pick-up and coin moments also ask Sound_Manager for an effect, independently of the vibration
 * setting.
 */
#include "game/ui/Vibration_Manager.h"

#include "engine/data/Register.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "game/ui/Sound_Manager.h"
#include "game/ui/UI_SettingHandler.h"

void Vibration_Manager::Light_Vib_ProductPickUp() {
    bh::Log::debug("Light_Vib_ProductPickUp_A");
    // Played before the vibration check, whose early return would otherwise silence the effect as
    // well.
    Sound_Manager::Play(Sound_Manager::Effect::ItemStacked);
    if (!UI_SettingHandler::IsViberationActive) return;
    bh::Log::debug("Light_Vib_ProductPickUp_AA");
    bh::Haptics::Play(bh::HapticImpact::Light);
}

void Vibration_Manager::Rigid_Vib_DeliverProduct() {
    bh::Log::debug("Rigid_Vib_DeliverProduct_A");
    if (UI_SettingHandler::IsViberationActive) bh::Haptics::Play(bh::HapticImpact::Rigid);
}

void Vibration_Manager::Medium_Vib_CoinCollect() {
    bh::Log::debug("Medium_Vib_CoinCollect_A");
    Sound_Manager::Play(Sound_Manager::Effect::CoinPickUp);
    // Only the impact depends on the flag; the coin sound has been requested by now.
    if (UI_SettingHandler::IsViberationActive) bh::Haptics::Play(bh::HapticImpact::Medium);
}

BH_REGISTER_COMPONENT(Vibration_Manager) {}
