#pragma once
// The persistent overlay's root: a canvas kept across scene loads that holds the ad loading
// panel, the warnings, the internet prompt, the rate-us prompt and the version label. A second
// overlay (a later scene's copy) destroys its own object when created; the first stays.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Sprite.h"

class UI_BasePanel;

namespace PresistanceCanvas {

class QL_PresistanceUIManager : public bh::Component {
    BH_COMPONENT_NAMED(QL_PresistanceUIManager, "PresistanceCanvas.QL_PresistanceUIManager")
  public:
    static inline bh::Ref<QL_PresistanceUIManager> Instance;

    /// The ad loading panel (a UI_AdLoadingPanel); initialised, and so hidden, at start.
    bh::Ref<UI_BasePanel> uI_AdLoadingPanel;
    /// The logo shown on the ad loading panel.
    bh::Sprite gameIcon;

    void Awake() override;
    void Start() override;
};

}  // namespace PresistanceCanvas
