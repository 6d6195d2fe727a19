#pragma once
// Asset review: shows one child at a time, stepping forward or back and wrapping at the ends.
#include "engine/core/Component.h"

class Assestreview_Helper : public bh::Component {
    BH_COMPONENT(Assestreview_Helper)
  public:
    int index = 0;

    void ShowNextAsset();
    void ShowpreviousAsset();

  private:
    void show();
};
