#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class Text3D;
}

/// The board in the level that shows the level number (the saved index plus 1).
class MenuBoard_LevelCounter : public bh::Component {
    BH_COMPONENT(MenuBoard_LevelCounter)
  public:
    bh::Ref<bh::Text3D> Level_Number_Txt;

    void Start() override { SetLevelMumber(); }
    void SetLevelMumber();
};
