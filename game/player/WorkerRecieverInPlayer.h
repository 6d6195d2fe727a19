#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

/// A follow area: a worker that enters its trigger follows the position at `currWorker`.
class WorkerRecieverInPlayer : public bh::Component {
    BH_COMPONENT(WorkerRecieverInPlayer)
  public:
    std::vector<bh::Ref<bh::Object>> wokerPositions;
    int currWorker = 0;

    void OnTriggerEnter(bh::Collider& other) override;
};
