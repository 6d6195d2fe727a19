/*
 * Lets a developer build show or hide the banner from two optional buttons or from the console
 * command "adbanner". Both routes, like Show and Hide, end in the same two facade calls, and no
 * banner state is kept here. In other builds Start turns the object off before it adds a listener
 * or the command.
 */
#include "publisher/devtools/AdTestBanner.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/LogConsole.h"

void AdTestBanner::Start() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    if (ShowBtn) ShowBtn->onClick.AddListener([] { QuilloryAdsAPI::Instance()->ShowBannarAd(); });
    if (HideBtn) HideBtn->onClick.AddListener([] { QuilloryAdsAPI::Instance()->HideBannarAd(); });
    // "banner" is taken by the console's banner switch.
    world().system<sdk::LogConsole>().addCommand(
        "adbanner", "adbanner show|hide: asks for the banner or hides it",
        [](const std::vector<std::string>& args) {
            // The test for an empty list must come first, since front() on an empty vector is
            // undefined. Words match exactly and later ones are ignored: "show now" shows the
            // banner, "Show" gets the usage line.
            const std::string what = args.empty() ? "" : args.front();
            if (what == "show") {
                QuilloryAdsAPI::Instance()->ShowBannarAd();
                return std::string("banner asked for");
            }
            if (what == "hide") {
                QuilloryAdsAPI::Instance()->HideBannarAd();
                return std::string("banner hidden");
            }
            return std::string("usage: adbanner show|hide");
        });
}

void AdTestBanner::Show() {
    QuilloryAdsAPI::Instance()->ShowBannarAd();
}

void AdTestBanner::Hide() {
    QuilloryAdsAPI::Instance()->HideBannarAd();
}

BH_REGISTER_COMPONENT(AdTestBanner) {
    type.field("HideBtn", &AdTestBanner::HideBtn);
    type.field("ShowBtn", &AdTestBanner::ShowBtn);
}
