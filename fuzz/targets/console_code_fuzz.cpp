// The developer console's corner-tap code entry (EnableDebuggerPanel), fed whatever settings a
// device may hold and whatever a player's fingers and the window may do: any code (from the
// command line, the preference or a developer build, digits or not, empty, long), any stored
// unlock, any screen size (none, negative, not a number) and any taps and pauses. The console
// opens only for a code that is set, with the code's digits tapped in order, an unlock stored
// for the same code or a developer build's open-at-launch; the code never reaches the log or the
// stored unlock in clear; and after any of it, the code tapped afresh opens the console.
//
// The input: a byte of switches, the code and a second one (a length byte, then the digits), a
// screen size when the switches ask for one, then steps of three bytes (a tap in a corner or
// anywhere, a pause, closing the console).
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISystem.h"
#include "fuzz/FuzzTarget.h"
#include "publisher/boot/AdsNetworkData.h"
#include "publisher/boot/PublisherOptions.h"
#include "publisher/devtools/EnableDebuggerPanel.h"
#include "sdk/console/InGameConsole.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    /// A code: mostly the corner digits, now and then any other character.
    std::string code() {
        std::string out;
        const int length = byte() % 17;
        for (int i = 0; i < length && more(); ++i) {
            const uint8_t b = byte();
            out += b < 0xC0 ? static_cast<char>('1' + b % 4) : static_cast<char>(b & 0x7F);
        }
        return out;
    }
    /// A side of the screen in pixels: any 16-bit number, or not a number at all.
    float side() {
        const int16_t v = static_cast<int16_t>(byte() | (byte() << 8));
        return v == INT16_MIN ? std::nanf("") : static_cast<float>(v);
    }
};

constexpr float kCorner = EnableDebuggerPanel::CorrnerButtonSize;
constexpr double kFrame = 1.0 / 60.0;

/// The digits a tap at `p` (origin bottom-left) enters, as the four corner squares of the
/// screen give them: top-left "1", top-right "2", bottom-right "3", bottom-left "4".
std::string digitsAt(bh::Vec2 p, bh::Vec2 s) {
    std::string out;
    const bool left = p.x <= kCorner, right = p.x >= s.x - kCorner;
    const bool top = p.y >= s.y - kCorner, bottom = p.y <= kCorner;
    if (left && top) out += '1';
    if (right && top) out += '2';
    if (right && bottom) out += '3';
    if (left && bottom) out += '4';
    return out;
}

bh::Vec2 cornerPixel(char digit, bh::Vec2 s, float inset) {
    const float x = (digit == '1' || digit == '4') ? inset : s.x - inset;
    const float y = (digit == '1' || digit == '2') ? s.y - inset : inset;
    return {x, y};
}

}  // namespace

BH_FUZZ_TARGET(console_code) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    std::string logged;
    const int sink = bh::Log::addSink(
        [&logged](bh::LogLevel, std::string_view line) {
            logged.append(line);
            logged += '\n';
        },
        true);
    Reader in{data, size};
    const uint8_t switches = in.byte();
    const std::string first = in.code();
    const std::string second = in.code();

    bh::World world(context);
    auto& options = world.system<QL::PublisherOptions>();
    options.developerBuild = (switches & 0x04) != 0;
    options.developerConsoleCode = second;
    switch (switches & 0x03) {
        case 0:  // none set: a developer build's own, else disabled
            break;
        case 1:
            options.consoleCode = first;
            break;
        case 2:
            bh::PlayerPrefs::SetString(EnableDebuggerPanel::kSecureCodePref, first);
            break;
        case 3:  // the command line comes before the preference
            options.consoleCode = first;
            bh::PlayerPrefs::SetString(EnableDebuggerPanel::kSecureCodePref, second);
            break;
    }
    const std::string code =
        (switches & 0x03) == 0 ? (options.developerBuild ? second : std::string()) : first;
    const std::string hash = AdsNetworkData::hashOf(code);
    bool storedUnlock = false;
    switch ((switches >> 4) & 0x03) {
        case 0:
            break;
        case 1:  // an unlock from an earlier run with this very code
            bh::PlayerPrefs::SetInt(EnableDebuggerPanel::EnableConsoleAtlaunch, 1);
            bh::PlayerPrefs::SetString(EnableDebuggerPanel::kUnlockCodePref, hash);
            storedUnlock = !code.empty();
            break;
        case 2:  // an unlock made with another code
            bh::PlayerPrefs::SetInt(EnableDebuggerPanel::EnableConsoleAtlaunch, 1);
            bh::PlayerPrefs::SetString(EnableDebuggerPanel::kUnlockCodePref,
                                       AdsNetworkData::hashOf(code + "+another"));
            break;
        case 3:  // a flag that is not 1, with the right code's hash
            bh::PlayerPrefs::SetInt(EnableDebuggerPanel::EnableConsoleAtlaunch, in.byte() - 128);
            bh::PlayerPrefs::SetString(EnableDebuggerPanel::kUnlockCodePref, hash);
            storedUnlock = !code.empty() &&
                           bh::PlayerPrefs::GetInt(EnableDebuggerPanel::EnableConsoleAtlaunch) == 1;
            break;
    }
    bh::Vec2 screen{1080, 1920};
    if (switches & 0x40) {
        screen.x = in.side();
        screen.y = in.side();
    }
    auto& ui = world.system<bh::UISystem>();
    ui.setScreenSize(screen.x, screen.y);
    screen = ui.screenSize();  // as the panel sees it

    bh::Object& consoleObject = world.createObject("InGameConsole");
    auto* console = consoleObject.addComponent<sdk::InGameConsole>();
    consoleObject.setActive(false);
    auto* panel = world.createObject("DebuggerPanel").addComponent<EnableDebuggerPanel>();
    panel->InGameConsole = bh::Ref<sdk::InGameConsole>(console);
    panel->IsActiveByDefalult = (switches & 0x08) != 0;
    const bool openAtLaunch = panel->IsActiveByDefalult && options.developerBuild && !code.empty();

    std::string tapped;  // every digit the taps entered, in order
    auto check = [&](const char* after) {
        const bool open = sdk::InGameConsole::open() != nullptr;
        if (code.empty()) {
            BH_FUZZ_CHECK(!open && !panel->IsUnlocked,
                          std::string("the console opened with no code set, after ") + after);
        }
        if (open) {
            BH_FUZZ_CHECK(storedUnlock || openAtLaunch || tapped.find(code) != std::string::npos,
                          std::string("the console opened without its code, after ") + after);
        }
    };
    int frames = 0;
    auto frame = [&](double seconds) {
        world.tick(seconds);
        ++frames;
    };
    frame(kFrame);
    check("the start");

    while (in.more() && frames < 2000) {
        const uint8_t op = in.byte(), a = in.byte(), b = in.byte();
        switch (op % 4) {
            case 0: {  // a tap in a corner, `b` pixels in
                const bh::Vec2 p = cornerPixel(static_cast<char>('1' + a % 4), screen, b);
                tapped += digitsAt(p, screen);
                bh::Input::pointerPressed(p);
                frame(kFrame);
                check("a corner tap");
                break;
            }
            case 1: {  // a tap anywhere, off the screen too
                const bh::Vec2 p{screen.x * (a / 170.0f - 0.25f), screen.y * (b / 170.0f - 0.25f)};
                tapped += digitsAt(p, screen);
                bh::Input::pointerPressed(p);
                frame(kFrame);
                check("a tap");
                break;
            }
            case 2: {  // a pause of up to 64 frames, each up to 4 s
                const int n = 1 + a % 64;
                for (int i = 0; i < n; ++i) frame(b / 64.0);
                check("a pause");
                break;
            }
            case 3:  // the player closes the console
                console->setEnabled(false);
                frame(kFrame);
                break;
        }
    }

    // Whatever came before, a pause and the code tapped afresh open the console, when the code
    // can be tapped at all: corner digits on a screen whose corners do not overlap.
    const bool tappable = !code.empty() && code.find_first_not_of("1234") == std::string::npos &&
                          std::isfinite(screen.x) && std::isfinite(screen.y) &&
                          screen.x > 2 * kCorner && screen.y > 2 * kCorner;
    if (tappable) {
        console->setEnabled(false);
        frame(kFrame);
        for (int i = 0; i < 5; ++i) frame(1.0);
        for (char digit : code) {
            const bh::Vec2 p = cornerPixel(digit, screen, 20);
            tapped += digitsAt(p, screen);
            bh::Input::pointerPressed(p);
            frame(kFrame);
        }
        BH_FUZZ_CHECK(sdk::InGameConsole::open() != nullptr,
                      "the code tapped afresh did not open the console");
        BH_FUZZ_CHECK(bh::PlayerPrefs::GetInt(EnableDebuggerPanel::EnableConsoleAtlaunch) == 1 &&
                          bh::PlayerPrefs::GetString(EnableDebuggerPanel::kUnlockCodePref) == hash,
                      "the unlock is not stored for the code");
    }
    // The code is a secret of the device: never logged, never stored in clear by the panel.
    if (code.size() >= 4) {
        BH_FUZZ_CHECK(logged.find(code) == std::string::npos, "the code reached the log");
        BH_FUZZ_CHECK(bh::PlayerPrefs::GetString(EnableDebuggerPanel::kUnlockCodePref) != code,
                      "the unlock holds the code in clear");
    }
    bh::Log::removeSink(sink);
}
