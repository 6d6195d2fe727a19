#include "game/ui/UI_Panel_CoinBonus.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIButton.h"
#include "game/ui/WarningPanel.h"
#include "publisher/ads/Ads_withDelay.h"

void UI_Panel_CoinBonus::Initialize() {
    Deactivate();
    if (listening_ || !GetRewardButton) return;
    listening_ = true;
    bh::Ref<UI_Panel_CoinBonus> self(this);
    GetRewardButton->onClick.AddListener([self] {
        if (self) self->GetRewardPressed();
    });
}

void UI_Panel_CoinBonus::GetRewardPressed() {
    bh::Ref<UI_Panel_CoinBonus> self(this);
    // An answer that comes after the panel went (a scene change) is dropped.
    auto answer = [self](bool ok) {
        if (self) self->GiveReward(ok);
    };
    if (WarningPanel* warning = WarningPanel::Instance.get())
        warning->ShowDummy_AdPanel(answer);
    else
        WarningPanel::RequestRewardedAd(answer);
    if (Ads_withDelay* delayed = Ads_withDelay::Instance.get()) delayed->Show_Ad_In_Few_Seconds();
}

void UI_Panel_CoinBonus::GiveReward(bool IsRewardAvaiable) {
    if (!IsRewardAvaiable) return;
    // The bonus pad and its manager (BonusTrigger_UI_Canvas, RewardAmount) come with the bonus
    // stations: without a pad there is nothing to give, and the offer stays as it is.
    bh::Log::debug("coin bonus: no bonus pad in the level; no reward given");
}

BH_REGISTER_COMPONENT_BASE(UI_Panel_CoinBonus, UI_Panel_base) {
    type.field("GetRewardButton", &UI_Panel_CoinBonus::GetRewardButton);
}
