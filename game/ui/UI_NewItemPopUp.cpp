/*
 * Presents the next product and leads the player on to the next level. Activate picks the icon,
 * starts the timed reveal and stores the advanced index; both buttons end in ForNewLevel, the
 * reward button by way of an ad request. leaving_ lets one departure through at a time, and is
 * released only if the scene fails to load.
 */
#include "game/ui/UI_NewItemPopUp.h"

#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/WarningPanel.h"

void UI_NewItemPopUp::Initialize() {
    GetPrefs();
    // With three icons a stored 3 becomes 0. The saved value itself is not rewritten here.
    if (NextItem < 0 || NextItem >= static_cast<int>(ItemIcons.size())) NextItem = 0;
    if (MainPanel) MainPanel->setActive(false);
    // Initialize can run again, and a second set of listeners would handle each press twice.
    if (listening_) return;
    listening_ = true;
    // The listeners hold a handle and test it, so a press after the pop-up is gone does nothing.
    bh::Ref<UI_NewItemPopUp> self(this);
    if (RewardButton)
        RewardButton->onClick.AddListener([self] {
            if (self) self->RewardPressed();
        });
    if (NoThanksButton)
        NoThanksButton->onClick.AddListener([self] {
            if (self) self->NoThanksPressed();
        });
}

void UI_NewItemPopUp::GetPrefs() {
    NextItem = bh::PlayerPrefs::GetInt(NewItemPref, 0);
}

void UI_NewItemPopUp::SetPrefs() {
    bh::PlayerPrefs::SetInt(NewItemPref, NextItem);
}

void UI_NewItemPopUp::IncreasePref() {
    ++NextItem;
    SetPrefs();
}

void UI_NewItemPopUp::SetNewItemInfo() {
    // The stored index wraps at the next start; a second showing in the same scene, or an index
    // stored past a list that has since shrunk, wraps here. No icons: the image stays empty.
    if (!newItemIcon) return;
    if (ItemIcons.empty()) {
        newItemIcon->sprite = {};
        return;
    }
    const int n = static_cast<int>(ItemIcons.size());
    // The double modulo keeps the index in range for negative values too: with three icons, 4
    // gives 1 and -1 gives 2.
    newItemIcon->sprite = ItemIcons[((NextItem % n) + n) % n];
}

void UI_NewItemPopUp::Activate() {
    ++shownCount;
    if (MainPanel) MainPanel->setActive(true);
    // The icon must be chosen before IncreasePref moves the index on, or this showing would skip a
    // product.
    SetNewItemInfo();
    startSequence(reveal());
    IncreasePref();
}

bh::Sequence UI_NewItemPopUp::reveal() {
    auto show = [](auto& ref, bool on) {
        if (ref) ref->object().setActive(on);
    };
    // An earlier showing leaves these visible, so all three are hidden before the waits.
    show(newItemIcon, false);
    show(RewardButton, false);
    show(NoThanksButton, false);
    co_await bh::waitSeconds(kIconDelay);
    show(newItemIcon, true);
    // Waits add up: the icon comes at 0.2 s, the reward button at 0.5 s and the no-thanks button
    // at 4.5 s.
    co_await bh::waitSeconds(kRewardDelay);
    show(RewardButton, true);
    co_await bh::waitSeconds(kNoThanksDelay);
    show(NoThanksButton, true);
}

void UI_NewItemPopUp::Deactivate() {
    if (MainPanel) MainPanel->setActive(false);
}

void UI_NewItemPopUp::RewardPressed() {
    if (leaving_) return;
    bh::Ref<UI_NewItemPopUp> self(this);
    auto answer = [self](bool ok) {
        if (self) self->GiveReward(ok);
    };
    // The answer may come much later, so it holds a handle as the listeners do. Without a warning
    // panel the request goes through the static call.
    if (WarningPanel* warning = WarningPanel::Instance.get())
        warning->ShowDummy_AdPanel(answer);
    else
        WarningPanel::RequestRewardedAd(answer);
}

void UI_NewItemPopUp::GiveReward(bool) {
    // An answer arriving while the pop-up is inactive or disabled is dropped. Otherwise the result
    // is not looked at, and a false answer leads on just as a true one does.
    if (!isActiveAndEnabled()) return;
    bh::Log::debug("NewItemUnlocked");
    ForNewLevel();
}

void UI_NewItemPopUp::NoThanksPressed() {
    ForNewLevel();
}

void UI_NewItemPopUp::ForNewLevel() {
    // The reward's answer and the no-thanks button may both come: the next level loads once.
    if (leaving_) return;
    leaving_ = true;
    if (UI_Handler* ui = UI_Handler::Instance())
        if (GameplayCurrency* wallet = ui->_GameplayCurrency.get()) wallet->ResetCashPrefs();
    startSequence(loadNextLevel());
}

bh::Sequence UI_NewItemPopUp::loadNextLevel() {
    co_await bh::waitSeconds(kLoadDelay);
    auto loaded = world().system<bh::SceneManager>().loadScene(1, bh::LoadMode::Single);
    if (!loaded) {
        bh::Log::error(loaded.error());
        // Lets the buttons try again after a failed load; the cash reset has already happened by
        // then.
        leaving_ = false;
    }
}

BH_REGISTER_COMPONENT(UI_NewItemPopUp) {
    using P = UI_NewItemPopUp;
    type.field("ItemIcons", &P::ItemIcons);
    type.field("MainPanel", &P::MainPanel);
    type.field("newItemIcon", &P::newItemIcon);
    type.field("RewardButton", &P::RewardButton);
    type.field("NoThanksButton", &P::NoThanksButton);
}
