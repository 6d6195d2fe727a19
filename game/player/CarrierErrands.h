#pragma once
// What a station may tell the staff member that visits it. Waiters and box workers implement
// the errands they have; a station finds them on the visiting character's object.
#include "engine/core/Object.h"

class CarrierErrands {
  public:
    virtual ~CarrierErrands() = default;
    /// Give up this station and walk on to the next cooker.
    virtual void TakeSomeDelay_and_MoneToNextCooker() {}
    /// Take the carried products to a table that ordered them.
    virtual void SetTargetOfTable() {}
    /// Walk back to the box pile to load boxes.
    virtual void setTargetToBoxesArea_PickUp_Pos() {}

    /// The errands of the character that owns `obj` (searched from `obj` up to its root).
    static CarrierErrands* of(const bh::Object& obj) {
        for (const bh::Object* o = &obj; o; o = o->parent())
            for (auto& c : o->components())
                if (auto* e = dynamic_cast<CarrierErrands*>(c.get())) return e;
        return nullptr;
    }
};
