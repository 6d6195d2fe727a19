#include "publisher/devtools/AdTestAppOpen.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/PublisherOptions.h"

void AdTestAppOpen::Start() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        object().setActive(false);
        return;
    }
    if (ShowBtn) ShowBtn->onClick.AddListener([] { QuilloryAdsAPI::Instance()->ShowAppOpenAd(); });
}

void AdTestAppOpen::Show() {
    QuilloryAdsAPI::Instance()->ShowAppOpenAd();
}

BH_REGISTER_COMPONENT(AdTestAppOpen) {
    type.field("ShowBtn", &AdTestAppOpen::ShowBtn);
}
