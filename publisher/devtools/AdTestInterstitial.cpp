/*
 * Puts an interstitial request behind a button and the console command "interstitial" in developer
 * builds; elsewhere Start turns the object off and adds neither. The button, the command and Show
 * all make the same facade call, whatever kind the label names.
 */
#include "publisher/devtools/AdTestInterstitial.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/LogConsole.h"

void AdTestInterstitial::Start() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    // Set before the button is looked at, so label() answers even without one. The flag is read
    // here only, and a later change to it leaves the label as it is.
    label_ = isRewardedInterstitial ? "RewardedInterstitial" : "SimpleInterstitial";
    if (ShowBtn) {
        if (auto* text = ShowBtn->object().getComponentInChildren<bh::UIText>(true))
            text->text = label_;
        ShowBtn->onClick.AddListener([] { QuilloryAdsAPI::Instance()->ShowInterstitialAd(); });
    }
    world().system<sdk::LogConsole>().addCommand(
        "interstitial", "asks for an interstitial ad", [](const std::vector<std::string>&) {
            QuilloryAdsAPI::Instance()->ShowInterstitialAd();
            return std::string("interstitial asked for");
        });
}

void AdTestInterstitial::Show() {
    QuilloryAdsAPI::Instance()->ShowInterstitialAd();
}

void AdTestInterstitial::RewardStatus(bool received) {
    // The text is optional; without it the result is not kept anywhere.
    if (RewaredStatus)
        RewaredStatus->text = std::string("Is reward received =") + (received ? "True" : "False");
}

BH_REGISTER_COMPONENT(AdTestInterstitial) {
    type.field("isRewardedInterstitial", &AdTestInterstitial::isRewardedInterstitial);
    type.field("ShowBtn", &AdTestInterstitial::ShowBtn);
    type.field("RewaredStatus", &AdTestInterstitial::RewaredStatus);
}
