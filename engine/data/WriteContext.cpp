/*
 * Writes a component reference as its owner's world path, since the component argument is ignored.
 */
#include "engine/data/WriteContext.h"

#include "engine/core/World.h"

namespace bh {

Json WriteContext::reference(const Object* object, const Component*) {
    if (!object) return nullptr;
    return object->world().pathOf(*object);
}

}  // namespace bh
