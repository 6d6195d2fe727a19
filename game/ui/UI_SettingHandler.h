#pragma once
// The settings menu: the sound and vibration toggles and the close button. The two settings are
// stored under "SoundsPref" and "VibPref" (1 on, the default; 0 off) and held process-wide in
// IsSoundActive and IsViberationActive, which the haptics and the sound effects read.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class UIButton;
}

class UI_SettingHandler : public bh::Component {
    BH_COMPONENT(UI_SettingHandler)
  public:
    std::string SoundPref = "SoundsPref";
    std::string VibPref = "VibPref";
    bh::Ref<bh::Object> Sound_On, SoundOff, Vib_On, Vib_Off;  ///< the toggles' icons
    bh::Ref<bh::UIButton> Sound_Button, Vib_Button, Cross_Button;
    bool OneTime = true;  ///< the button handlers are not attached yet

    static inline bool IsViberationActive = true;
    static inline bool IsSoundActive = true;

    void OnEnable() override;

    /// Hides the menu.
    void Initialize();
    void ActivateSetting_Menu();
    void DisableSetting_Menu();
    /// Flips the stored setting and shows it.
    void Update_SoundStatus();
    void Update_VibStatus();
    /// Reads the stored setting (storing 1 when there is none) into its flag and its icons.
    void Check_SoundStatus();
    void Check_VibStatus();
    static bool GetSoundStatus() { return IsSoundActive; }
    static bool GetVibStatus() { return IsViberationActive; }

    /// Reads both stored settings into the flags without a menu: the UI start runs it, so a
    /// setting turned off before a restart is off from the first frame.
    static void LoadStoredSettings(const std::string& soundKey = "SoundsPref",
                                   const std::string& vibKey = "VibPref");

  private:
    /// The stored value of `key`, made 1 when missing.
    static int storedOrOn(const std::string& key);
    static void flip(const std::string& key);
    static void show(bh::Object* on, bh::Object* off, bool isOn);
};
