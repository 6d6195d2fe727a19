/*
 * Keeps the sound and vibration settings in step across three places: the stored preference, the
 * process-wide flag and the menu's icons. A button press flips the stored value, then the matching
 * check reads it back into the flag and icons, so the store is the source of the other two.
 * Showing the menu repeats those checks.
 */
#include "game/ui/UI_SettingHandler.h"

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"

int UI_SettingHandler::storedOrOn(const std::string& key) {
    // A missing key is written as 1, so it exists from the first read on.
    if (!bh::PlayerPrefs::HasKey(key)) bh::PlayerPrefs::SetInt(key, 1);
    return bh::PlayerPrefs::GetInt(key, 1);
}

void UI_SettingHandler::flip(const std::string& key) {
    // With no stored value, storedOrOn first makes it 1, so the first flip stores 0 and turns the
    // setting off.
    bh::PlayerPrefs::SetInt(key, storedOrOn(key) == 0 ? 1 : 0);
}

void UI_SettingHandler::show(bh::Object* on, bh::Object* off, bool isOn) {
    // Exactly one icon of the pair is active afterwards; a missing one is skipped.
    if (on) on->setActive(isOn);
    if (off) off->setActive(!isOn);
}

void UI_SettingHandler::LoadStoredSettings(const std::string& soundKey, const std::string& vibKey) {
    IsSoundActive = storedOrOn(soundKey) == 1;
    IsViberationActive = storedOrOn(vibKey) == 1;
}

void UI_SettingHandler::OnEnable() {
    Check_SoundStatus();
    Check_VibStatus();
    // The handlers are added on the first enable only. Added twice, one press would flip 1 to 0
    // and back to 1, leaving the setting unchanged.
    if (!OneTime) return;
    OneTime = false;
    bh::Ref<UI_SettingHandler> self(this);
    if (Sound_Button)
        Sound_Button->onClick.AddListener([self] {
            if (self) self->Update_SoundStatus();
        });
    if (Vib_Button)
        Vib_Button->onClick.AddListener([self] {
            if (self) self->Update_VibStatus();
        });
    if (Cross_Button)
        Cross_Button->onClick.AddListener([self] {
            if (self) self->DisableSetting_Menu();
        });
}

void UI_SettingHandler::Initialize() {
    object().setActive(false);
}
void UI_SettingHandler::ActivateSetting_Menu() {
    object().setActive(true);
}
void UI_SettingHandler::DisableSetting_Menu() {
    object().setActive(false);
}

void UI_SettingHandler::Check_SoundStatus() {
    // Only a stored 1 counts as on.
    IsSoundActive = storedOrOn(SoundPref) == 1;
    show(Sound_On.get(), SoundOff.get(), IsSoundActive);
}

void UI_SettingHandler::Check_VibStatus() {
    IsViberationActive = storedOrOn(VibPref) == 1;
    show(Vib_On.get(), Vib_Off.get(), IsViberationActive);
}

void UI_SettingHandler::Update_SoundStatus() {
    flip(SoundPref);
    Check_SoundStatus();
}

void UI_SettingHandler::Update_VibStatus() {
    flip(VibPref);
    Check_VibStatus();
}

BH_REGISTER_COMPONENT(UI_SettingHandler) {
    using S = UI_SettingHandler;
    type.field("SoundPref", &S::SoundPref);
    type.field("VibPref", &S::VibPref);
    type.field("Sound_On", &S::Sound_On);
    type.field("SoundOff", &S::SoundOff);
    type.field("Vib_On", &S::Vib_On);
    type.field("Vib_Off", &S::Vib_Off);
    type.field("Sound_Button", &S::Sound_Button);
    type.field("Vib_Button", &S::Vib_Button);
    type.field("Cross_Button", &S::Cross_Button);
    type.field("OneTime", &S::OneTime);
}
