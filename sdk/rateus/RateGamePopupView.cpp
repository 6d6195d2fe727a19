/*
 * Mirrors the pop-up's state onto a panel and passes button clicks back to it as answers. Start
 * hides the panel and wires the buttons; LateUpdate then follows showing(), so a click reaches the
 * panel through the system's state.
 */
#include "sdk/rateus/RateGamePopupView.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UIButton.h"
#include "sdk/rateus/RateGamePopup.h"

namespace sdk {

void RateGamePopupView::Start() {
    if (Panel) Panel->setActive(false);
    // Without this guard a second Start would add each listener again, and one click would call
    // Respond twice.
    if (listening_) return;
    listening_ = true;
    auto wire = [this](bh::Ref<bh::UIButton>& button, RateGamePopup::Answer a) {
        if (!button) return;
        bh::World* w = &world();
        button->onClick.AddListener([w, a] { w->system<RateGamePopup>().Respond(a); });
    };
    wire(RateButton, RateGamePopup::Answer::Rated);
    wire(LaterButton, RateGamePopup::Answer::Later);
    wire(NeverButton, RateGamePopup::Answer::Never);
}

void RateGamePopupView::LateUpdate() {
    const bool up = world().system<RateGamePopup>().showing();
    if (Panel && Panel->activeSelf() != up) Panel->setActive(up);
}

}  // namespace sdk

BH_REGISTER_COMPONENT(sdk::RateGamePopupView) {
    using V = sdk::RateGamePopupView;
    type.field("Panel", &V::Panel);
    type.field("RateButton", &V::RateButton);
    type.field("LaterButton", &V::LaterButton);
    type.field("NeverButton", &V::NeverButton);
}
