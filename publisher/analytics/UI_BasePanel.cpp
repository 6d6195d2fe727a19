/*
 * Shows or hides a panel by switching the object it sits on.
 */
#include "publisher/analytics/UI_BasePanel.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"

void UI_BasePanel::Activate() {
    object().setActive(true);
}

void UI_BasePanel::Deactivate() {
    object().setActive(false);
}

BH_REGISTER_COMPONENT(UI_BasePanel) {}
