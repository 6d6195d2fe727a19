/*
 * Blocks the calling thread on purpose by turning a run of numbers into text within one call. The
 * console command and the button both end in TestPressed, and StartCounting takes its input from
 * valueInput when there is one, otherwise from typedInput. The result is kept in last_ and copied
 * to outputValue, so the test also works with no UI assigned.
 */
#include "publisher/devtools/ANR_Test.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "sdk/console/LogConsole.h"

bool ANR_Test::parseCount(const std::string& text, long long& out) {
    // Blanks are dropped at both ends only: " 42 " gives 42, while "4 2", "12a", "+5", "-1" and a
    // number too large for long long fail. `out` is written only on success.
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
    bh::Ref<ANR_Test> self(this);
    world().system<sdk::LogConsole>().addCommand(
        "anr", "anr <count>: the stall test (writes 0 .. count-1 in one frame)",
        [self](const std::vector<std::string>& args) {
            if (!self) return std::string("no stall test is loaded");
            // Both inputs are set because StartCounting prefers valueInput. With no argument the
            // text is empty and the reply is "Invalid number".
            self->typedInput = args.empty() ? "" : args.front();
            if (self->valueInput) self->valueInput->text = self->typedInput;
            self->TestPressed();
            return self->output();
        });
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
    // The old result goes first: a count of 0 never enters the loop below and would otherwise
    // leave it showing.
    last_.clear();
    if (outputValue) outputValue->text.clear();
    long long n = 0;
    const std::string& input = valueInput ? valueInput->text : typedInput;
    if (!parseCount(input, n)) {
        lastCount_ = -1;
        last_ = "Invalid number";
        if (outputValue) outputValue->text = last_;
        bh::Log::warning("ANR test: the input is not a whole number from 0 up");
        return;
    }
    // A stall long enough to see, short of hanging the game for good.
    n = std::min(n, kMaxCount);
    lastCount_ = n;
    // Each pass overwrites the one before, so a count of 5 leaves "4"; the UI text is set once,
    // after the loop.
    for (long long i = 0; i < n; ++i) last_ = std::to_string(i);
    if (outputValue) outputValue->text = last_;
}

std::string ANR_Test::output() const {
    return outputValue ? outputValue->text : last_;
}

BH_REGISTER_COMPONENT(ANR_Test) {
    type.field("valueInput", &ANR_Test::valueInput);
    type.field("outputValue", &ANR_Test::outputValue);
    type.field("testButton", &ANR_Test::testButton);
}
