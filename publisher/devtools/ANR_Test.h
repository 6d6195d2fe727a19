#pragma once
// The main-thread stall test: writes 0 .. N-1 to the output within one frame. The input is parsed
// safely (anything but a whole number writes "Invalid number") and N is capped.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
class UIText;
}  // namespace bh

class ANR_Test : public bh::Component {
    BH_COMPONENT(ANR_Test)
  public:
    static constexpr long long kMaxCount = 1000000;

    bh::Ref<bh::UIText> valueInput;
    bh::Ref<bh::UIText> outputValue;
    bh::Ref<bh::UIButton> testButton;

    /// The input when there is no valueInput (the console's "anr" command and its tools pane).
    std::string typedInput;

    void Start() override;
    void TestPressed();
    void StartCounting();
    /// The count of the last run (after the cap), or -1 when the input was not a number.
    long long lastCount() const { return lastCount_; }
    /// What the last run wrote last ("" before any).
    std::string output() const;
    /// Parses a whole number from 0 up (spaces around allowed); false for anything else.
    static bool parseCount(const std::string& text, long long& out);

  private:
    long long lastCount_ = 0;
    std::string last_;
    bool listening_ = false;
};
