#pragma once
// How a field getter writes references. The default writes the world path of the object
// ("Level_01/Restaurant/Cooker_1") or null, which is what tools and the driver show; the scene
// writer replaces it with ids of the file it writes.
#include "engine/data/Json.h"

namespace bh {

class Object;
class Component;

class WriteContext {
  public:
    virtual ~WriteContext() = default;
    /// `component` is set for component references (its object is `object`); both are null for
    /// an empty or destroyed reference.
    virtual Json reference(const Object* object, const Component* component);
};

}  // namespace bh
