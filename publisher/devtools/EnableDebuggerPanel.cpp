/*
 * Turns taps in the screen's corners into digits and opens the log console when they spell the
 * code in force. Update passes a tap to CheckForInput, each corner hit appends its digit, and
 * CheckValidation compares the entry once it is long enough. A match is stored as a preference
 * together with the code's hash, and CheckUnLockStatus opens the console from that stored pair, so
 * a first entry and a later start share one path. RefreshValidation empties the entry after a full
 * try or when the wait runs out.
 */
#include "publisher/devtools/EnableDebuggerPanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "publisher/boot/AdsNetworkData.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/InGameConsole.h"

namespace {

// Both switches are needed: Update asks isActiveAndEnabled, which fails if either the object or
// the component is off.
void openConsole(sdk::InGameConsole* console) {
    if (!console) return;
    console->object().setActive(true);
    console->setEnabled(true);
}

}  // namespace

std::string EnableDebuggerPanel::activeCode() const {
    const auto& options = world().system<QL::PublisherOptions>();
    // A code that is present wins even when empty, so an empty option or preference disables the
    // console instead of falling through to the next source. The sources are read on each call, so
    // a changed preference counts at once.
    if (options.consoleCode) return *options.consoleCode;
    if (bh::PlayerPrefs::HasKey(kSecureCodePref))
        return bh::PlayerPrefs::GetString(kSecureCodePref);
    return options.developerBuild ? options.developerConsoleCode : std::string();
}

bh::Vec2 EnableDebuggerPanel::screenSize() const {
    return world().system<bh::UISystem>().screenSize();
}

void EnableDebuggerPanel::Awake() {
    // The taps' edges advance with the frames, from the first one on.
    world().system<bh::InputFrame>();
}

void EnableDebuggerPanel::Start() {
    const std::string code = activeCode();
    SecureCode = code;
    // This only warns: a code such as "1253" stays in force and is not empty, so the console does
    // not count as disabled.
    if (code.find_first_not_of("1234") != std::string::npos)
        bh::Log::warning(
            "the console's access code holds characters other than the corner "
            "digits 1 to 4, so it cannot be entered");
    // Opening at launch is a developer build's choice, and never with the console disabled.
    if (IsActiveByDefalult && !code.empty() &&
        world().system<QL::PublisherOptions>().developerBuild)
        openConsole(InGameConsole.get());
    // Cleared first because CheckUnLockStatus returns at once when it is set. CheckValidation then
    // honours a stored unlock, and RefreshValidation drops any entry loaded with the component and
    // stops the wait.
    IsUnlocked = false;
    CheckValidation();
    RefreshValidation();
}

void EnableDebuggerPanel::Update() {
    if (disabled()) return;
    // Once open, taps are the console's own; closed again, the code reopens it.
    if (IsUnlocked && (!InGameConsole || InGameConsole->isActiveAndEnabled())) return;
    if (bh::Input::GetMouseButtonDown()) CheckForInput(bh::Input::mousePosition());
    if (!IsValidationRefresh) {
        CurrentwaitTime += world().time().unscaledDeltaTime;
        if (CurrentwaitTime >= waitTime) RefreshValidation();
    }
}

// The corners are tested independently, so on a screen under 500 pixels wide one tap can enter two
// digits: at width 480, x = 240 is both <= 250 and >= 230.
void EnableDebuggerPanel::CheckForInput(bh::Vec2 p) {
    if (TL_Validation(p)) TL_Pressed();
    if (TR_Validation(p)) TR_Pressed();
    if (BR_Validation(p)) BR_Pressed();
    if (BL_Validation(p)) BL_Pressed();
}

// On a 1080 x 1920 screen this is x up to 250 and y from 1670, since y grows upwards.
bool EnableDebuggerPanel::TL_Validation(bh::Vec2 p) const {
    const bh::Vec2 s = screenSize();
    return p.x <= CorrnerButtonSize && p.y >= s.y - CorrnerButtonSize;
}
bool EnableDebuggerPanel::TR_Validation(bh::Vec2 p) const {
    const bh::Vec2 s = screenSize();
    return p.x >= s.x - CorrnerButtonSize && p.y >= s.y - CorrnerButtonSize;
}
bool EnableDebuggerPanel::BR_Validation(bh::Vec2 p) const {
    const bh::Vec2 s = screenSize();
    return p.x >= s.x - CorrnerButtonSize && p.y <= CorrnerButtonSize;
}
bool EnableDebuggerPanel::BL_Validation(bh::Vec2 p) const {
    return p.x <= CorrnerButtonSize && p.y <= CorrnerButtonSize;
}

void EnableDebuggerPanel::append(const char* digit) {
    CurrentSecureCode += digit;
    CheckValidation();
}
void EnableDebuggerPanel::TL_Pressed() {
    append(TL_CODE);
}
void EnableDebuggerPanel::TR_Pressed() {
    append(TR_CODE);
}
void EnableDebuggerPanel::BR_Pressed() {
    append(BR_CODE);
}
void EnableDebuggerPanel::BL_Pressed() {
    append(BL_CODE);
}

void EnableDebuggerPanel::CheckValidation() {
    IsValidationRefresh = false;
    const std::string code = activeCode();
    // An empty code would equal an empty entry: it means "disabled", never "open".
    if (!code.empty() && CurrentSecureCode.size() >= code.size()) {
        // With the code "1234" the entry "123" only waits. The fourth digit decides, and a wrong
        // entry such as "1233" is cleared whole, so the next try starts from nothing.
        if (CurrentSecureCode == code) {
            bh::Log::debug("DebuggerUnlocked");
            setDebugplayerPref(UnLocked);
            if (IsUnlocked) openConsole(InGameConsole.get());  // closed since: open again
        } else {
            bh::Log::debug("WrongCodeTryAgain");
        }
        RefreshValidation();
    }
    CheckUnLockStatus();
}

void EnableDebuggerPanel::RefreshValidation() {
    CurrentwaitTime = 0;
    IsValidationRefresh = true;
    CurrentSecureCode.clear();
    bh::Log::debug("RefreshValidation");
}

void EnableDebuggerPanel::CheckUnLockStatus() {
    if (IsUnlocked || getDebugplayerPref() != UnLocked) return;
    sdk::InGameConsole* console = InGameConsole.get();
    const std::string code = activeCode();
    // A stored unlock holds only for the code it was made with.
    if (code.empty() || bh::PlayerPrefs::GetString(kUnlockCodePref) != AdsNetworkData::hashOf(code))
        return;
    if (console) {
        if (console->object().parent()) console->object().setParent(nullptr);
        openConsole(console);
    }
    // Set even without a console, after which Update ignores taps.
    IsUnlocked = true;
}

// The flag and the hash are written together, since CheckUnLockStatus honours the flag only with a
// matching hash; any other value drops the hash.
void EnableDebuggerPanel::setDebugplayerPref(int x) {
    bh::PlayerPrefs::SetInt(EnableConsoleAtlaunch, x);
    if (x == UnLocked)
        bh::PlayerPrefs::SetString(kUnlockCodePref, AdsNetworkData::hashOf(activeCode()));
    else
        bh::PlayerPrefs::DeleteKey(kUnlockCodePref);
}

int EnableDebuggerPanel::getDebugplayerPref() const {
    return bh::PlayerPrefs::GetInt(EnableConsoleAtlaunch, Locked);
}

BH_REGISTER_COMPONENT(EnableDebuggerPanel) {
    using E = EnableDebuggerPanel;
    // SecureCode comes from the settings and is never listed (inspector, driver).
    type.field("CurrentSecureCode", &E::CurrentSecureCode);
    type.field("IsUnlocked", &E::IsUnlocked);
    type.field("IsValidationRefresh", &E::IsValidationRefresh);
    type.field("waitTime", &E::waitTime);
    type.field("CurrentwaitTime", &E::CurrentwaitTime);
    type.field("InGameConsole", &E::InGameConsole);
    type.field("IsActiveByDefalult", &E::IsActiveByDefalult);
}
