#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

/// A level object shown only once every primary area is unlocked (or always, when primary).
class ObjToActivate : public bh::Component {
    BH_COMPONENT(ObjToActivate)
  public:
    bool Isprimiry = false;  ///< always shown
    bh::Ref<bh::Object> ActivateObj;

    void OnAnyItemUnlock(bool unlockStatus);
    void Initalize(bool /*iniStatus*/) {}
};
