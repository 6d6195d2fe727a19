/*
 * Keeps one instance of its object alive across scene loads and connects the publisher's two ad
 * preferences to the log console. Awake settles which instance stays; Start, which does its work
 * for that one only, adds switches to each console found below it and commands of the same names
 * to the console system. Switches and commands share the static label and toggle methods, which go
 * to the preferences each time and hold no state of their own.
 */
#include "publisher/devtools/PresistantConsoleDubugger.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/InGameConsole.h"
#include "sdk/console/LogConsole.h"

namespace {
// Shared by the copies from all scenes: the first to wake takes it, and later ones compare
// themselves with it.
bh::Ref<PresistantConsoleDubugger> g_live;
}

void PresistantConsoleDubugger::Awake() {
    if (g_live && g_live.get() != this) {  // a later scene's copy: the first one stays
        world().destroy(object());
        return;
    }
    g_live = this;
    world().dontDestroyOnLoad(object());
}

const char* PresistantConsoleDubugger::bannerLabel() {
    // Only 1 means off; a missing key or another number reads as "Banner On", and toggleBanner
    // then writes 1.
    return bh::PlayerPrefs::GetInt(DisableBannerPref, 0) == 1 ? "Banner Off" : "Banner On";
}

const char* PresistantConsoleDubugger::adsFileLabel() {
    return bh::PlayerPrefs::GetInt(AdsTestFilePref, 0) == 1 ? "Test Ads" : "Live Ads";
}

void PresistantConsoleDubugger::toggleBanner() {
    bh::PlayerPrefs::SetInt(DisableBannerPref,
                            bh::PlayerPrefs::GetInt(DisableBannerPref, 0) == 1 ? 0 : 1);
}

void PresistantConsoleDubugger::toggleAdsFile() {
    bh::PlayerPrefs::SetInt(AdsTestFilePref,
                            bh::PlayerPrefs::GetInt(AdsTestFilePref, 0) == 1 ? 0 : 1);
}

void PresistantConsoleDubugger::Start() {
    // A copy that Awake has handed over for destruction may still reach Start, and would add the
    // switches and commands a second time.
    if (g_live.get() != this) return;
    if (!bh::PlayerPrefs::HasKey(AdsTestFilePref)) bh::PlayerPrefs::SetInt(AdsTestFilePref, 0);
    const bool developer = world().system<QL::PublisherOptions>().developerBuild;
    std::vector<sdk::InGameConsole*> consoles;
    object().getComponentsInChildren(consoles, true);
    for (sdk::InGameConsole* console : consoles) {
        console->addSwitch("banner",
                           {[] { return std::string(bannerLabel()); }, [] { toggleBanner(); }});
        console->addSwitch("adsfile",
                           {[] { return std::string(adsFileLabel()); }, [] { toggleAdsFile(); }});
        // The mediation debugger lists the ad unit ids: developer builds only.
        if (developer)
            console->addSwitch("debugger",
                               {[] { return std::string("Ad Debugger"); },
                                [] { sdk::InGameConsole::onShowMediationDebugger.Invoke(); }});
    }
    auto& log = world().system<sdk::LogConsole>();
    log.addCommand("banner", "toggles \"DisableBannerPref\"", [](const std::vector<std::string>&) {
        toggleBanner();
        return std::string(bannerLabel());
    });
    log.addCommand("adsfile", "toggles \"AdsTestFile\" (test or live configuration)",
                   [](const std::vector<std::string>&) {
                       toggleAdsFile();
                       return std::string(adsFileLabel());
                   });
    if (developer)
        log.addCommand(
            "debugger", "opens the mediation debugger", [](const std::vector<std::string>&) {
                // The result is used as a count of listeners: 0 gives "no ad network answers".
                int heard = sdk::InGameConsole::onShowMediationDebugger.Invoke();
                return std::string(heard ? "ad debugger asked for" : "no ad network answers");
            });
}

BH_REGISTER_COMPONENT(PresistantConsoleDubugger) {}
