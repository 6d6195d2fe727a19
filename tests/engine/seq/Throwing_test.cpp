// A sequence that throws stops the process, after an error line that names the component type
// and the object, wherever the throw happens: before the first wait, after one, or in a child.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/seq/SeqKit.h"

using bhtest::HookProbe;
using bhtest::Journal;

namespace {

bh::Sequence throwsAtOnce() {
    throw std::runtime_error("no tray");
    co_return;
}

bh::Sequence throwsAfterAFrame() {
    co_await bh::nextFrame();
    throw std::runtime_error("the oven is cold");
}

bh::Sequence throwsAChild() {
    co_await bh::nextFrame();
    co_await throwsAfterAFrame();
}

bh::Sequence throwsANumber() {
    co_await bh::nextFrame();
    throw 42;
}

}  // namespace

TEST(SequenceThrows, TheErrorNamesComponentAndObjectBeforeTheProcessStops) {
    struct Case {
        bh::Sequence (*body)();
        const char* what;
    };
    const Case cases[] = {
        {throwsAtOnce, "no tray"},
        {throwsAfterAFrame, "the oven is cold"},
        {throwsAChild, "the oven is cold"},
        {throwsANumber, "an exception that is not a std::exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                Journal j;
                bh::World w;
                auto& kitchen = w.createObject("Kitchen");
                w.createObject("Cooker", &kitchen);
                auto* p = w.createObject("Cooker", &kitchen).addComponent<HookProbe>(j, "p");
                p->startSequence(c.body());
                for (int i = 0; i < 5; ++i) w.tick(1.0 / 60);
            },
            std::string("sequence of Probe on \"DontDestroyOnLoad/Kitchen/Cooker#2\" threw: ") +
                c.what);
    }
}
