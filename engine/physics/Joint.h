#pragma once
// Joints pin the body on their own object in place (no gravity, no velocity) for as long as they
// are active and enabled; destroying or disabling the last joint lets the body move again.
#include "engine/core/Component.h"

namespace bh {

class Rigidbody;

class Joint : public Component {
  public:
    /// The body this joint holds: the active Rigidbody on the same object, or null.
    Rigidbody* body() const;

    void OnEnable() final;
    void OnDisable() final;

  protected:
    Joint() = default;

  private:
    friend class Physics;
    int index_ = -1;  // place in the physics world's joint list while registered
};

}  // namespace bh
