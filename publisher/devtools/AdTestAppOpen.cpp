/*
 * Gives developer builds two ways to ask the ads facade for an app-open ad: a button and the
 * console command "appopen". Start wires both up; in any other build it turns the object off and
 * wires neither.
 */
#include "publisher/devtools/AdTestAppOpen.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/LogConsole.h"

void AdTestAppOpen::Start() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    // The button is optional, and the listener captures nothing, so it does not depend on this
    // component staying alive.
    if (ShowBtn) ShowBtn->onClick.AddListener([] { QuilloryAdsAPI::Instance()->ShowAppOpenAd(); });
    world().system<sdk::LogConsole>().addCommand("appopen", "asks for an app-open ad",
                                                 [](const std::vector<std::string>&) {
                                                     QuilloryAdsAPI::Instance()->ShowAppOpenAd();
                                                     return std::string("app-open ad asked for");
                                                 });
}

void AdTestAppOpen::Show() {
    QuilloryAdsAPI::Instance()->ShowAppOpenAd();
}

BH_REGISTER_COMPONENT(AdTestAppOpen) {
    type.field("ShowBtn", &AdTestAppOpen::ShowBtn);
}
