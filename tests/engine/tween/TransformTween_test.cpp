// Transform tweens run from a lane of their own once started; every kind and setting must give
// exactly what the same tween stepped through its record gives (Tweens::setLanes(false)),
// frame by frame, to the bit, callbacks included.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using namespace tweentest;
using bh::Object;
using bh::Quat;
using bh::TweenHandle;
using bh::Vec3;

// A turned, scaled parent with the target under it, and a root beside them.
struct XformScene {
    // The world comes first because members are initialised in declaration order and the objects
    // below are created from it.
    bh::World w;
    Object& parent = w.createObject("parent");
    Object& target = w.createObject("target", &parent);
    Object& side = w.createObject("side");
    std::vector<std::string> events;
    explicit XformScene(bool lanes) {
        // Set before a case makes its tweens, so that all of them run under the chosen path.
        w.system<bh::Tweens>().setLanes(lanes);
        parent.localPosition = {1, 0.5f, -2};
        parent.localRotation = Quat::euler({0, 35, 10});
        parent.localScale = {1.5f, 1.5f, 1.5f};
        target.localPosition = {0.25f, 0, 1};
        side.localPosition = {-3, 0, 0};
    }
    // Every transform field of the objects still there, to compare bit for bit.
    std::vector<unsigned char> state() const {
        // Each object adds a presence byte, followed by position, scale and rotation only if it
        // still exists. Raw bytes are stricter than ==, which takes 0 and -0 for equal and never
        // accepts a NaN, even against the same NaN.
        std::vector<unsigned char> out;
        for (const bh::Ref<Object>& ref : refs) {
            // The plain references dangle once an object is destroyed, so the lookup goes through
            // the refs, which give null then.
            const Object* o = ref.get();
            out.push_back(o ? 1 : 0);
            if (!o) continue;
            const Vec3 p = o->localPosition, s = o->localScale;
            const Quat q = o->localRotation;
            for (const void* v : {static_cast<const void*>(&p), static_cast<const void*>(&s)}) {
                const auto* b = static_cast<const unsigned char*>(v);
                out.insert(out.end(), b, b + sizeof(Vec3));
            }
            const auto* b = reinterpret_cast<const unsigned char*>(&q);
            out.insert(out.end(), b, b + sizeof(Quat));
        }
        return out;
    }
    const bh::Ref<Object> refs[3] = {&parent, &target, &side};
};

// Each case is built twice, once per scene. Its functions must reach objects only through the
// scene passed in, and must return the handles in a fixed order, since they are later compared
// index by index.
struct XformCase {
    const char* name;
    // Makes the tweens; their callbacks note themselves in the scene's events.
    std::function<std::vector<TweenHandle>(XformScene&)> make;
    // Every frame before the tick (null: nothing).
    std::function<void(XformScene&, std::vector<TweenHandle>&, int frame)> during;
};

TEST(TransformTween, TheLaneMatchesTheRecordPathFrameByFrame) {
    const bh::AnimationCurve curve = bh::AnimationCurve::easeInOut(0, 0, 1, 1);
    // Builds a callback that records a label and the frame number. It keeps a reference to the
    // scene and the bare pointer to the label, so the scene must outlive the tweens and the label
    // should be a literal.
    auto done = [](XformScene& s, const char* what) {
        return [&s, what] {
            s.events.push_back(std::string(what) + " at " + std::to_string(s.w.time().frameCount));
        };
    };
    const XformCase cases[] = {
        {"world move under a turned parent",
         [&](XformScene& s) {
             // The target sits under a parent that is moved, turned and scaled, so the world
             // position has to be converted to a local one; the side object is a root and moves in
             // local space alongside.
             return std::vector{
                 bh::tween::move(s.target, {4, 1, 2}, 0.8f).onComplete(done(s, "m")),
                 bh::tween::localMove(s.side, {1, 0, 1}, 0.9f).ease(bh::Ease::InOutCubic)};
         },
         nullptr},
        {"local move, yoyo for ever, in-out back",
         [](XformScene& s) {
             return std::vector{bh::tween::localMove(s.target, {0, 2, 0}, 0.5f)
                                    .ease(bh::Ease::InOutBack)
                                    .loops(-1, bh::LoopType::Yoyo)};
         },
         nullptr},
        {"jumps, world and local",
         [&](XformScene& s) {
             return std::vector{
                 bh::tween::jump(s.target, {3, 0, 3}, 2, 2, 1.1f).ease(bh::Ease::OutCubic),
                 bh::tween::localJump(s.side, {0, 0, 5}, 1, 1, 0.7f)
                     .loops(3)
                     .onComplete(done(s, "j"))};
         },
         nullptr},
        {"punches of position and scale",
         [&](XformScene& s) {
             return std::vector{bh::tween::punchPosition(s.target, {0, 1, 0}, 0.6f, 6, 0.5f),
                                bh::tween::punchScale(s.side, {1, 1, 1}, 0.4f, 10, 1)
                                    .loops(2, bh::LoopType::Yoyo)
                                    .onComplete(done(s, "p"))};
         },
         nullptr},
        {"scale with a curve, delayed, unscaled time",
         [&](XformScene& s) {
             // At half speed the scaled and unscaled clocks drift apart, so a path that read the
             // wrong one would differ from the other.
             s.w.time().timeScale = 0.5f;
             return std::vector{
                 bh::tween::scaleTo(s.target, 2.5f, 0.9f).curve(curve).delay(0.2f).unscaledTime()};
         },
         nullptr},
        {"rotations: world, local, the long way round",
         [&](XformScene& s) {
             // The parent turns while its child is being rotated in world space, so the child's
             // local rotation depends on the order in which the tweens are stepped within a frame.
             return std::vector{
                 bh::tween::rotate(s.target, Vec3{0, 170, 20}, 0.7f).onComplete(done(s, "r")),
                 bh::tween::localRotate(s.side, Quat::euler({80, 0, 0}), 0.5f).loops(-1),
                 bh::tween::rotate(s.parent, Vec3{0, 400, 0}, 1.3f, bh::RotateMode::FastBeyond360)};
         },
         nullptr},
        {"speed based",
         [](XformScene& s) {
             return std::vector{bh::tween::move(s.side, {5, 5, 5}, 4.0f).speedBased()};
         },
         nullptr},
        {"settings changed while running",
         [](XformScene& s) {
             return std::vector{bh::tween::localMove(s.target, {1, 1, 1}, 0.6f).loops(-1),
                                bh::tween::scaleTo(s.side, 0.2f, 0.8f)};
         },
         [&](XformScene&, std::vector<TweenHandle>& h, int f) {
             // The endless tween is given an end while it runs: five loops of 0.6 s are 180
             // frames, which fits in the 200 that are run.
             if (f == 10) h[0].ease(bh::Ease::InCubic).loops(5, bh::LoopType::Yoyo);
             // The scale tween lasts 48 frames, so the curve at 20 and the ease at 35 both arrive
             // while it is moving.
             if (f == 20) h[1].curve(curve);
             if (f == 35) h[1].ease(bh::Ease::OutQuad);
         }},
        {"kills, completing and not",
         [&](XformScene& s) {
             return std::vector{
                 bh::tween::move(s.side, {0, 3, 0}, 2).loops(-1).onComplete(done(s, "k1")),
                 bh::tween::localRotate(s.target, Vec3{0, 90, 0}, 2).onComplete(done(s, "k2"))};
         },
         [](XformScene&, std::vector<TweenHandle>& h, int f) {
             // The first tween loops for ever and completes only through this kill, which records
             // "k1"; the plain kill of the second must leave no "k2".
             if (f == 25) h[0].kill(true);
             if (f == 30) h[1].kill();
         }},
        {"a completion that moves the parent and kills a later tween",
         [&](XformScene& s) {
             // The first ends at frame ~18; the second (a later slot) must not be stepped in
             // that frame, and the world move after it sees the parent where it was put.
             auto second = bh::tween::scaleTo(s.target, 3.0f, 2);
             auto third = bh::tween::move(s.target, {0, 0, 0}, 2);
             auto first = bh::tween::localMove(s.side, {1, 0, 0}, 0.3f);
             // The handle is captured by value because the local variable is gone once make
             // returns; the copy still refers to the same tween. The lambda is mutable so that
             // kill can be called on that copy.
             first.onComplete([&s, second]() mutable {
                 s.parent.localPosition = {9, 9, 9};
                 second.kill();
             });
             return std::vector{first, second, third};
         },
         nullptr},
        {"a linked object and a target destroyed",
         [&](XformScene& s) {
             return std::vector{bh::tween::localMove(s.target, {2, 2, 2}, 3)
                                    .linkTo(s.side)
                                    .onComplete(done(s, "l")),
                                bh::tween::scaleTo(s.side, 4.0f, 3).onComplete(done(s, "d"))};
         },
         [](XformScene& s, std::vector<TweenHandle>&, int f) {
             // One object is the link of the first tween and the target of the second, so a single
             // destroy has to stop both. Each would otherwise complete at 180 frames, within the
             // run, and leave an event.
             if (f == 40) s.w.destroy(s.side);
         }},
        {"the target moved under an object about to go",
         [](XformScene& s) {
             return std::vector{bh::tween::localMove(s.target, {2, 2, 2}, 3)};
         },
         [](XformScene& s, std::vector<TweenHandle>&, int f) {
             // The order matters: the destroy is requested first, then the target is hung under
             // the object that is going. The tween began with a parent that was staying, so it has
             // to notice the change during the run. The reference to the side object is still good
             // here, as destruction waits for the end of the frame.
             if (f == 15) s.w.destroy(s.side);
             if (f == 15) s.target.setParent(&s.side);
         }},
    };
    for (const XformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two separate worlds, so that neither path can influence the other through shared objects
        // or tween slots.
        XformScene laned(true), plain(false);
        std::vector<TweenHandle> a = c.make(laned), b = c.make(plain);
        for (int frame = 0; frame < 200; ++frame) {
            if (c.during) {
                c.during(laned, a, frame);
                c.during(plain, b, frame);
            }
            laned.w.tick(kFrame);
            plain.w.tick(kFrame);
            // Comparing inside ASSERT_TRUE keeps the byte vectors out of the failure message; the
            // frame number is what helps.
            ASSERT_TRUE(laned.state() == plain.state()) << "frame " << frame;
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i].isActive(), b[i].isActive()) << "tween " << i << ", frame " << frame;
        }
        // Checks the order of the callbacks as well as their frames, which the transform state
        // alone would not show.
        EXPECT_EQ(laned.events, plain.events);
    }
}

}  // namespace
