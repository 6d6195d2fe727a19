#pragma once
// The publisher layer's version in the top-left corner: "QL_V_0.7.1", drawn on the immediate-mode
// pass at (5, 5), 100 x 25 pixels, font size 30, opaque black, over everything at depth 2.
#include <string>

#include "engine/core/Component.h"

class QL_VersionDisplay : public bh::Component {
    BH_COMPONENT(QL_VersionDisplay)
  public:
    static constexpr const char* kVersion = "0.7.1";
    static constexpr float kX = 5, kY = 5, kWidth = 100, kHeight = 25, kFontSize = 30;

    std::string label;
    float count = 0;  ///< not read
    /// The immediate-mode UI depth (2 from start).
    int depth = 0;

    void Start() override;
};
