/*
 * Rebuilds the registered handle list from the object's hierarchy; the old entries are replaced,
 * so calling it again adds no duplicates.
 */
#include "game/core/ObjectActivation.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"

void ObjectActivation::ObjsAddToList() {
    std::vector<ObjToActivate*> found;
    object().getComponentsInChildren(found, true);
    objToActivates.assign(found.begin(), found.end());
}

BH_REGISTER_COMPONENT(ObjectActivation) {
    type.field("objToActivates", &ObjectActivation::objToActivates);
}
