#pragma once
#include "engine/core/Component.h"

/// Keeps its object turned toward the player (about the vertical axis only). Seated customers
/// watch the player until their food comes.
class Customer_LookAtPlayer : public bh::Component {
    BH_COMPONENT(Customer_LookAtPlayer)
  public:
    void Update() override;
};
