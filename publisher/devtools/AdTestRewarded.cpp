/*
 * Asks for a rewarded ad from a button or the console command "rewarded" and records what comes
 * back. Both routes go through Show, whose callback hands the result to Answer, which updates the
 * count, the status string and the text. Start does this wiring in developer builds only and
 * otherwise turns the object off.
 */
#include "publisher/devtools/AdTestRewarded.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/LogConsole.h"

void AdTestRewarded::Start() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    label_ = "RewardedAd";
    // The listener and the command can outlive this component, so they hold a handle and test it
    // before use instead of capturing this.
    bh::Ref<AdTestRewarded> self(this);
    if (ShowBtn) {
        if (auto* text = ShowBtn->object().getComponentInChildren<bh::UIText>(true))
            text->text = label_;
        ShowBtn->onClick.AddListener([self] {
            if (self) self->Show();
        });
    }
    world().system<sdk::LogConsole>().addCommand(
        "rewarded", "asks for a rewarded ad; its answer shows in the tools pane",
        [self](const std::vector<std::string>&) {
            if (!self) return std::string("no rewarded test is loaded");
            self->Show();
            return std::string("rewarded ad asked for");
        });
}

void AdTestRewarded::Show() {
    // The answer can come after this object is gone (a scene switch during the ad).
    bh::Ref<AdTestRewarded> self(this);
    QuilloryAdsAPI::Instance()->ShowRewardedAd([self](bool received) {
        if (self) self->Answer(received);
    });
}

void AdTestRewarded::Answer(bool received) {
    // Counts both results: two "False" answers in a row leave the status unchanged, but the count
    // goes from 1 to 2.
    ++answers_;
    status_ = std::string("Is reward received =") + (received ? "True" : "False");
    if (RewaredStatus) RewaredStatus->text = status_;
}

BH_REGISTER_COMPONENT(AdTestRewarded) {
    type.field("ShowBtn", &AdTestRewarded::ShowBtn);
    type.field("RewaredStatus", &AdTestRewarded::RewaredStatus);
}
