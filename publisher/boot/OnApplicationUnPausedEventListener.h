#pragma once
// Like FirstLaunchManager on pause and resume (an app-open ad on coming back); ignores focus.
#include "engine/core/Component.h"

namespace QL {

class OnApplicationUnPausedEventListener : public bh::Component {
    BH_COMPONENT_NAMED(OnApplicationUnPausedEventListener, "QL.OnApplicationUnPausedEventListener")
  public:
    void OnApplicationPause(bool pause) override;
};

}  // namespace QL
