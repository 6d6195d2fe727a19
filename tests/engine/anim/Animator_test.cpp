// The animator: parameters by name and type, states by name, and inverse-kinematics data.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "tests/engine/platform/TempFolder.h"

using bh::Animator;
using bh::AvatarIKGoal;

namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    // Sets the states between beginConstruction and endConstruction, so the animator already has
    // its list when construction ends: a test can ask for the start state without ticking first.
    // An empty list declares no states. The world owns the component, so the pointer is good only
    // as long as the fixture.
    Animator* make(std::vector<std::string> states = {}) {
        auto& o = world.createObject("rig");
        world.beginConstruction();
        auto* a = o.addComponent<Animator>();
        a->states = std::move(states);
        world.endConstruction(&o);
        return a;
    }
    bh::World world;
};

}  // namespace

// A parameter read as another type gives that type's zero and is not converted: "Verticle" holds
// 3.5 but reads as integer 0, not 3, and as bool false.
TEST_F(AnimatorTest, ParametersReadBackByNameAndType) {
    Animator* a = make();
    a->SetFloat("Verticle", 3.5f);
    a->SetFloat("Blend", -0.25f);
    a->SetInteger("Count", -7);
    a->SetBool("IsWalking", true);
    a->SetBool("Idle", false);

    struct Case {
        const char* name;
        float f;
        int32_t i;
        bool b;
    };
    // "Idle", set to false, and "Missing", never set, read alike through every getter. Only the
    // checks after the loop tell them apart.
    const Case cases[] = {
        {"Verticle", 3.5f, 0, false}, {"Blend", -0.25f, 0, false}, {"Count", 0, -7, false},
        {"IsWalking", 0, 0, true},    {"Idle", 0, 0, false},       {"Missing", 0, 0, false},
        {"verticle", 0, 0, false},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a->GetFloat(c.name), c.f) << c.name;
        EXPECT_EQ(a->GetInteger(c.name), c.i) << c.name;
        EXPECT_EQ(a->GetBool(c.name), c.b) << c.name;
    }
    // Five sets made five parameters. The 21 reads in the loop, which include the names "Missing"
    // and "verticle", added none.
    EXPECT_EQ(a->parameterCount(), 5u);
    EXPECT_FALSE(a->hasParameter("Missing")) << "reading does not create";
}

// The first set fixes the type; later sets of another type change neither the value nor the type.
TEST_F(AnimatorTest, ASetOfAnotherTypeIsIgnoredWithOneWarning) {
    Animator* a = make();
    a->SetFloat("Verticle", 1.0f);
    // Capturing starts after the valid set, so the lines counted below come from the three
    // mismatched calls alone.
    bhtest::LogCapture log;
    a->SetBool("Verticle", true);
    a->SetInteger("Verticle", 4);
    a->SetTrigger("Verticle");
    EXPECT_EQ(a->GetFloat("Verticle"), 1.0f);
    Animator::ParamType t;
    ASSERT_TRUE(a->parameterType("Verticle", t));
    EXPECT_EQ(t, Animator::ParamType::Float);
    // Three refused calls share one line, so code that sets the wrong type every frame does not
    // flood the log.
    ASSERT_EQ(log.lines.size(), 1u);
    // The warning carries the name of the object that make() created, which lets a reader find the
    // animator at fault.
    EXPECT_NE(log.lines[0].find("rig"), std::string::npos) << log.lines[0];
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
    Animator* a = make();
    struct Step {
        const char* op;  // "set", "reset", "consume"
        bool expectConsumed;
        bool expectSetAfter;
    };
    // Sets do not add up: after two in a row the first consume returns true and the next one
    // false. The opening consume runs before the trigger has ever been set and must simply return
    // false.
    const Step steps[] = {
        {"consume", false, false}, {"set", false, true},      {"set", false, true},
        {"consume", true, false},  {"consume", false, false}, {"set", false, true},
        {"reset", false, false},   {"consume", false, false},
    };
    for (const Step& s : steps) {
        bool consumed = false;
        if (std::string(s.op) == "set")
            a->SetTrigger("ShakeBody");
        else if (std::string(s.op) == "reset")
            a->ResetTrigger("ShakeBody");
        else
            consumed = a->consumeTrigger("ShakeBody");
        EXPECT_EQ(consumed, s.expectConsumed) << s.op;
        // GetBool shows whether the trigger is pending without using it up. If it consumed the
        // trigger, the consume step that follows the two sets would find nothing.
        EXPECT_EQ(a->GetBool("ShakeBody"), s.expectSetAfter) << s.op;
    }
    a->SetBool("flag", true);
    // The refused consume must also leave the value alone, so the flag still reads true
    // afterwards.
    EXPECT_FALSE(a->consumeTrigger("flag")) << "a bool is not a trigger";
    EXPECT_TRUE(a->GetBool("flag"));
}

// The default is given as a number whatever the type, so 1 stands for true in the bool's case.
TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaults) {
    Animator* a = make();
    a->addParameter("Speed", Animator::ParamType::Float, 0.5f);
    a->addParameter("Lives", Animator::ParamType::Int, 3);
    a->addParameter("On", Animator::ParamType::Bool, 1);
    // Declaring a name again changes neither type nor value: "Speed" stays a float of 0.5, and the
    // count below is 3, not 4.
    a->addParameter("Speed", Animator::ParamType::Int, 9);  // already there: kept
    EXPECT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a->GetInteger("Lives"), 3);
    EXPECT_TRUE(a->GetBool("On"));
    EXPECT_EQ(a->parameterCount(), 3u);
    // Indices follow the order of declaration, and the repeated "Speed" does not disturb it.
    EXPECT_EQ(a->parameterName(1), "Lives");
}

TEST_F(AnimatorTest, PlayChangesStateAndTimeInStateAdvancesWithScaledTime) {
    Animator* a = make();
    // With no declared states there is no start state, and the empty name does not count as
    // playing even though it equals the current name.
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_FALSE(a->isPlaying(""));

    a->Play("Start_Truck_Cam");
    world.tick(0.5);
    EXPECT_TRUE(a->isPlaying("Start_Truck_Cam"));
    EXPECT_FLOAT_EQ(a->timeInState(), 0.5f);

    a->Play("Start_Truck_Cam");  // already playing: goes on
    world.time().timeScale = 2;
    a->speed = 0.5f;
    world.tick(0.5);
    // The 0.5 from before plus 0.5 for this tick. Had the second Play restarted the state, the
    // time would read 0.5 and the enter count 2.
    EXPECT_FLOAT_EQ(a->timeInState(), 1.0f);
    EXPECT_EQ(a->stateEnterCount(), 1u);

    a->Play("Main_Cam");
    EXPECT_TRUE(a->isPlaying("Main_Cam"));
    EXPECT_FALSE(a->isPlaying("Start_Truck_Cam"));
    // Entering another state resets the time at once, before any tick.
    EXPECT_EQ(a->timeInState(), 0.0f);
    EXPECT_EQ(a->stateEnterCount(), 2u);

    // Passing a time counts as entering the state even when it is the current one, so the count
    // goes from 2 to 3. The plain Play of a running state above left it unchanged.
    a->Play("Main_Cam", 0.0f);  // an explicit time restarts the current state
    EXPECT_EQ(a->stateEnterCount(), 3u);
}

TEST_F(AnimatorTest, DeclaredStatesGiveTheStartStateAndRefuseUnknownNames) {
    Animator* a = make({"Idle", "OnClickDown", "OnClickUp"});
    // The first declared state is current as soon as construction ends, with neither a Play nor a
    // tick.
    EXPECT_TRUE(a->isPlaying("Idle"));

    bhtest::LogCapture log;
    struct Case {
        const char* play;
        const char* after;
    };
    // The rows run in order on one animator, so a refused name must leave the state set by the row
    // before it.
    const Case cases[] = {
        {"OnClickDown", "OnClickDown"},
        {"NoSuchState", "OnClickDown"},
        {"", "OnClickDown"},
        {"OnClickUp", "OnClickUp"},
    };
    for (const Case& c : cases) {
        a->Play(c.play);
        EXPECT_EQ(a->currentStateName(), c.after) << c.play;
    }
    // One line for "NoSuchState" and one for the empty name; the two accepted names log nothing.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateTime) {
    Animator* a = make({"Idle"});
    world.tick(0.25);
    a->setEnabled(false);
    world.tick(0.25);
    EXPECT_FLOAT_EQ(a->timeInState(), 0.25f);
    a->SetFloat("still", 1.0f);  // parameters stay writable
    a->setEnabled(true);
    world.tick(0.25);
    // The first and third ticks give 0.25 each. Enabling again neither restarts the state nor
    // makes up for the tick missed while disabled.
    EXPECT_FLOAT_EQ(a->timeInState(), 0.5f);
    EXPECT_EQ(a->GetFloat("still"), 1.0f);
}

TEST_F(AnimatorTest, IKGoalsKeepTheirOwnClampedData) {
    Animator* a = make();
    struct Case {
        AvatarIKGoal goal;
        float weight;
        float stored;
    };
    // Weights are held within 0 to 1, and NaN becomes 0. NaN needs its own row because every
    // ordered comparison with it is false, so a plain clamp can let it through.
    const Case cases[] = {
        {AvatarIKGoal::LeftHand, 0.25f, 0.25f},
        {AvatarIKGoal::RightHand, 1.5f, 1.0f},
        {AvatarIKGoal::LeftFoot, -2.0f, 0.0f},
        {AvatarIKGoal::RightFoot, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        a->SetIKPositionWeight(c.goal, c.weight);
        a->SetIKRotationWeight(c.goal, c.weight);
        EXPECT_EQ(a->GetIKPositionWeight(c.goal), c.stored);
        EXPECT_EQ(a->GetIKRotationWeight(c.goal), c.stored);
    }
    a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
    a->SetIKRotation(AvatarIKGoal::RightHand, bh::Quat::euler({0, 90, 0}));
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::RightHand), bh::Vec3(1, 2, 3));
    // A goal whose position and rotation were never set reads as the zero vector and the identity
    // rotation.
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), bh::Vec3());
    EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::RightHand), bh::Quat::euler({0, 90, 0}));
    EXPECT_EQ(a->GetIKRotation(AvatarIKGoal::LeftHand), bh::Quat::identity());
    // The left hand's weight comes from the first row; three more goals and the right hand's pose
    // have been written since.
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.25f) << "other goals untouched";
}

TEST_F(AnimatorTest, RegistersUnderItsName) {
    EXPECT_EQ(make()->typeName(), "Animator");
    EXPECT_EQ(Animator::StringToHash("Verticle"), Animator::StringToHash("Verticle"));
    // Different names must not share a hash, or one parameter could be taken for another.
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("IsWalking"));
}
