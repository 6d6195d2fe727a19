#pragma once
// Asks the ads facade for an app-open ad whenever the application comes back from the
// background. A focus change only logs.
#include "engine/core/Component.h"

class FirstLaunchManager : public bh::Component {
    BH_COMPONENT(FirstLaunchManager)
  public:
    void OnApplicationPause(bool pause) override;
    void OnApplicationFocus(bool focus) override;
};
