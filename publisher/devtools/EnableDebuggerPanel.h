#pragma once
// The corner-tap access code of the log console. Taps in the four 250 x 250 pixel corners of the
// screen enter digits (top-left "1", top-right "2", bottom-right "3", bottom-left "4"); taps must
// follow each other within 3 s, and the full code opens the console, which then opens by itself
// on later starts while the same code is set.
//
// The code is a setting: --console-code CODE, else the preference "ConsoleSecureCode", else (in a
// developer build only) the build's BUNHOUSE_DEV_CONSOLE_CODE. An empty code disables the console:
// no tap opens it and a stored unlock is not honoured. The stored unlock names the code it was made
// with (by hash), so a changed code locks again. The code itself is never logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace sdk {
class InGameConsole;
}

class EnableDebuggerPanel : public bh::Component {
    BH_COMPONENT(EnableDebuggerPanel)
  public:
    /// The preference key of the unlocked flag (1 = unlocked).
    static inline std::string EnableConsoleAtlaunch = "EnableConsoleAtlaunch";
    /// The code the stored unlock was made with (a hash, never the code).
    static constexpr const char* kUnlockCodePref = "EnableConsoleAtlaunch.Code";
    /// The access code set on the device (the --console-code flag comes first).
    static constexpr const char* kSecureCodePref = "ConsoleSecureCode";

    static constexpr int Locked = 0;
    static constexpr int UnLocked = 1;
    static constexpr const char* TL_CODE = "1";
    static constexpr const char* TR_CODE = "2";
    static constexpr const char* BR_CODE = "3";
    static constexpr const char* BL_CODE = "4";
    static constexpr float CorrnerButtonSize = 250;  ///< pixels

    /// The code in force, taken from the settings at start; never listed or logged.
    std::string SecureCode;
    std::string CurrentSecureCode;
    bool IsUnlocked = false;
    bool IsValidationRefresh = false;
    float waitTime = 3;  ///< seconds between two taps at most
    float CurrentwaitTime = 3;
    bh::Ref<sdk::InGameConsole> InGameConsole;
    /// Opens the console at start: honoured by developer builds with a code set only.
    bool IsActiveByDefalult = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// A tap at `pixel` (origin bottom-left): the corners it falls in enter their digits.
    void CheckForInput(bh::Vec2 pixel);
    bool TL_Validation(bh::Vec2 p) const;
    bool TR_Validation(bh::Vec2 p) const;
    bool BR_Validation(bh::Vec2 p) const;
    bool BL_Validation(bh::Vec2 p) const;
    void TL_Pressed();
    void TR_Pressed();
    void BR_Pressed();
    void BL_Pressed();
    void CheckValidation();
    void RefreshValidation();
    void CheckUnLockStatus();
    void setDebugplayerPref(int x);
    int getDebugplayerPref() const;

    /// The code in force ("" = the console is disabled). Never shown.
    std::string activeCode() const;
    bool disabled() const { return activeCode().empty(); }
    /// Screen size in pixels for the corner tests (the UI system's by default).
    bh::Vec2 screenSize() const;

  private:
    void append(const char* digit);
};
