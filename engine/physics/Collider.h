#pragma once
// Colliders: the shapes that take part in trigger contacts and answer ray casts and overlap
// queries. The layer and tag are the object's own; the shape follows the object's world
// transform (position, rotation and lossy scale).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shape.h"

namespace bh {

class Rigidbody;

class Collider : public Component {
    BH_COMPONENT(Collider)
  public:
    /// A trigger reports contacts (OnTriggerEnter/Stay/Exit) and never stops a body.
    bool isTrigger = false;
    /// Offset of the shape's centre from the object's origin, in the object's local space.
    Vec3 center;

    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const { return tag() == t; }

    /// The shape in world space for the object's current transform.
    Shape worldShape() const;
    /// The shape for the given world placement of the object.
    virtual Shape shapeAt(const Pose& pose) const = 0;
    /// Everything of its own that shapeAt reads (see ShapeInputs).
    virtual ShapeInputs shapeInputs() const = 0;
    Aabb bounds() const { return worldShape().bounds(); }
    /// The nearest active body on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;

    // Colliders join the physics world while active and enabled.
    void OnEnable() final;
    void OnDisable() final;

  protected:
    Collider() = default;

  private:
    friend class Physics;
    uint64_t serial_ = 0;  // registration number while registered; 0 otherwise
    uint32_t index_ = 0;   // entry in the physics world while registered
    // Exits owed to others since this collider last left: departed_[owedBegin_, owedEnd_) of
    // the physics world, valid while owedGeneration_ is the current generation.
    uint32_t owedBegin_ = 0, owedEnd_ = 0;
    uint64_t owedGeneration_ = 0;
};

}  // namespace bh
