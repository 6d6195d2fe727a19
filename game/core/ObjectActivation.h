#pragma once
// A holder that collects the ObjToActivate objects under it (authoring); its Activate and
// Deactivate do nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/level/ObjToActivate.h"

class ObjectActivation : public bh::Component {
    BH_COMPONENT(ObjectActivation)
  public:
    std::vector<bh::Ref<ObjToActivate>> objToActivates;

    /// Refills the list with every ObjToActivate under the object, inactive ones included.
    void ObjsAddToList();
    void Activate() {}
    void Deactivate() {}
};
