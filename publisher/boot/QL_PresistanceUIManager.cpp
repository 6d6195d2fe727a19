/*
 * Keeps one overlay object alive across scene loads and hides its loading panel at start. Awake
 * settles which copy stays, and Start then prepares the panel if one is assigned.
 */
#include "publisher/boot/QL_PresistanceUIManager.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "publisher/analytics/UI_BasePanel.h"

namespace PresistanceCanvas {

void QL_PresistanceUIManager::Awake() {
    if (QL_PresistanceUIManager* live = Instance.get(); live && live != this) {
        world().destroy(object());
        // Leaving here keeps the doomed copy from claiming Instance or being marked to survive
        // scene loads.
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(object());
}

void QL_PresistanceUIManager::Start() {
    if (UI_BasePanel* panel = uI_AdLoadingPanel.get()) {
        panel->Initialize();
        panel->Deactivate();
    }
}

}  // namespace PresistanceCanvas

BH_REGISTER_COMPONENT(PresistanceCanvas::QL_PresistanceUIManager) {
    using M = PresistanceCanvas::QL_PresistanceUIManager;
    type.field("uI_AdLoadingPanel", &M::uI_AdLoadingPanel);
    type.field("gameIcon", &M::gameIcon);
}
