/*
 * Forwards to the world's RateGamePopup service and keeps no state of its own; the callback given
 * to the service only writes a log line.
 */
#include "publisher/boot/QL_RateUs.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "sdk/rateus/RateGamePopup.h"

void QL_RateUs::IncreaseCustomEvents() {
    auto& popup = world().system<sdk::RateGamePopup>();
    popup.IncreaseCustomEvents();
    // The callback may run after this component is gone, so it holds a Ref and checks it instead
    // of using a bare `this`.
    bh::Ref<QL_RateUs> self(this);
    popup.ShowIfConditionsMet([self] {
        if (self) self->PopupClosedMethod();
    });
}

void QL_RateUs::ForceShowPopup() {
    bh::World::current().system<sdk::RateGamePopup>().ForceShow();
}

void QL_RateUs::PopupClosedMethod() {
    bh::Log::debug("Popup Closed -> Resume Game");
}

BH_REGISTER_COMPONENT(QL_RateUs) {}
