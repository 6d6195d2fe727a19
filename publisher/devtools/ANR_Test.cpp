#include "publisher/devtools/ANR_Test.h"

#include <algorithm>
#include <charconv>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

bool ANR_Test::parseCount(const std::string& text, long long& out) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(" \t\r\n") + 1;
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, v);
    if (ec != std::errc() || p != text.data() + e || v < 0) return false;
    out = v;
    return true;
}

void ANR_Test::Start() {
    if (testButton && !listening_) {
        listening_ = true;
        bh::Ref<ANR_Test> self(this);
        testButton->onClick.AddListener([self] {
            if (self) self->TestPressed();
        });
    }
}

void ANR_Test::TestPressed() {
    StartCounting();
}

void ANR_Test::StartCounting() {
    if (outputValue) outputValue->text.clear();
    long long n = 0;
    if (!valueInput || !parseCount(valueInput->text, n)) {
        lastCount_ = -1;
        if (outputValue) outputValue->text = "Invalid number";
        bh::Log::warning("ANR test: the input is not a whole number from 0 up");
        return;
    }
    // A stall long enough to see, short of hanging the game for good.
    n = std::min(n, kMaxCount);
    lastCount_ = n;
    for (long long i = 0; i < n; ++i)
        if (outputValue) outputValue->text = std::to_string(i);
}

BH_REGISTER_COMPONENT(ANR_Test) {
    type.field("valueInput", &ANR_Test::valueInput);
    type.field("outputValue", &ANR_Test::outputValue);
    type.field("testButton", &ANR_Test::testButton);
}
