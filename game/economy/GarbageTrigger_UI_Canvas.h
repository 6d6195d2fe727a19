#pragma once
// The bin's floating sign: it pops up over the bin (and the bin swells a little) while the player
// is near, and shrinks away when he leaves.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class GarbageTrigger_UI_Canvas : public bh::Component {
    BH_COMPONENT(GarbageTrigger_UI_Canvas)
  public:
    /// The sign's shown scale: a world canvas of 100 units a metre at just over 1 cm a unit.
    static constexpr float kSignScale = 1.0f / 98.0f;
    static constexpr float kTrashScale = 1.1f;

    bh::Ref<bh::Object> signObject;  ///< at 0 scale until the player comes near
    bh::Ref<bh::Object> Trash;       ///< the bin model
    float Ui_PopTime = 0;            ///< seconds of the pop, the level's ReferenceManager value

    void Start() override;
    void OnTriggerEnter(bh::Collider& other) override;
    void OnTriggerExit(bh::Collider& other) override;
    void Activate();
    void Deactivate();
};
