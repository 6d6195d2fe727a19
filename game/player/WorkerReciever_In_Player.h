#pragma once
// The line of hired workers that follow the player, one per follow position.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class ProductionArea_Workers;

class WorkerReciever_In_Player : public bh::Component {
    BH_COMPONENT(WorkerReciever_In_Player)
  public:
    std::vector<bh::Ref<bh::Object>> workers_In_Player;  ///< follow positions around the player
    int curently_Worrker_In_Player = 0;                  ///< workers following
    int Max_Recieving_Capacity = 30;
    int CurrentRecievingCapacity = 6;

    /// Takes one worker from the pad. Does nothing when the line is full or the pad has no
    /// worker for the next place.
    void Add_Worker_In_Player(ProductionArea_Workers& currentProductionArea);
    bool IsCapacityAtMax() const { return curently_Worrker_In_Player >= CurrentRecievingCapacity; }
    /// The workers that joined the line, in order.
    const std::vector<bh::Ref<bh::Object>>& workers() const { return workers_; }

  private:
    std::vector<bh::Ref<bh::Object>> workers_;
};
