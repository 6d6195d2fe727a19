#pragma once
#include "engine/core/Component.h"

/// A marker without fields or behaviour, kept for the level data.
class BoxReceiver_InPlayer : public bh::Component {
    BH_COMPONENT(BoxReceiver_InPlayer)
};
