/*
 * Feeds stick and key readings to Input and checks what game code reads back. Axis values are
 * shaped by a dead zone and the unit circle, while key edges depend on frames: the InputFrame
 * system is put in the world before the first tick, and a hook counts the edges seen in each tick.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/input/InputFrame.h"

using bh::Input;
using bh::Key;

namespace {

class InputTest : public ::testing::Test {
  protected:
    bh::Context context;  // input state of the test's own
};

}  // namespace

TEST_F(InputTest, AxesHaveADeadZoneAndStayWithinTheUnitCircle) {
    struct Case {
        float x, y;
        float wantX, wantY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Past the 0.1 rim the length is stretched to fill 0 to 1: 0.55 gives (0.55 - 0.1) / (1 - 0.1)
    // = 0.5. The corner (1, 1) has length 1.414, so each part becomes 0.7071.
    const Case cases[] = {
        {0.05f, 0.05f, 0, 0},        // inside the 0.1 dead zone
        {0, 0.1f, 0, 0},             // on its rim
        {0, 0.55f, 0, 0.5f},         // rescaled: halfway between rim and edge
        {0, -1, 0, -1},              // full deflection
        {3, 0, 1, 0},                // clamped
        {1, 1, 0.70711f, 0.70711f},  // the corner is cut to the circle
        {nan, 0.55f, 0, 0.5f},       // a broken reading is centred
    };
    for (const Case& c : cases) {
        Input::setJoystick(c.x, c.y);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.wantX, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.wantY, 1e-4f) << c.x << "," << c.y;
    }
    Input::setJoystick(0.05f, 0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.05f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::setAxis("Mouse X", 1));
    EXPECT_TRUE(Input::setAxis("Vertical", 1));
    EXPECT_TRUE(Input::setAxis("Horizontal", 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // With no dead zone nothing is cut off or stretched, so 0.05 comes through.
    Input::setDeadZone(0);
    Input::setJoystick(0.05f, 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.05f);
}

TEST_F(InputTest, KeyDownLastsOneFrameEvenForAPressBetweenFrames) {
    bh::World world;
    world.system<bh::InputFrame>();
    int downs = 0, ups = 0;
    world.addHook(bh::Phase::Frame, 0, [&] {
        downs += Input::GetKeyDown(Key::Space);
        ups += Input::GetKeyUp(Key::Space);
    });
    Input::setKey(Key::Space, true);
    world.tick(1.0 / 60);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    world.tick(1.0 / 60);
    EXPECT_EQ(downs, 1) << "held: no new edge";
    Input::setKey(Key::Space, false);
    world.tick(1.0 / 60);
    EXPECT_EQ(ups, 1);
    // Tapped and released between two frames: still seen once.
    Input::setKey(Key::Space, true);
    // The release must not wipe out the press before a frame has seen it. Two ticks leave room for
    // both edges and show that neither repeats.
    Input::setKey(Key::Space, false);
    world.tick(1.0 / 60);
    world.tick(1.0 / 60);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    EXPECT_FALSE(Input::GetKey(Key::Space));
}
