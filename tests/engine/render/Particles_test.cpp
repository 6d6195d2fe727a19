// Confetti pieces: the same each time for the same play, in the cone, falling and fading.
#include "engine/render/ParticleBurst.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {
// Plays confetti bursts in a small world and asks for single pieces at chosen times. Play() starts
// a throw, running the world ages it, and piece() returns false for an index or a moment with
// nothing in the air. The emitter stands away from the origin so that a piece which ignored its
// position would be noticed.
struct Burst {
    bh::World world;
    bh::ParticleBurst* b = nullptr;
    Burst() {
        world.beginConstruction();
        bh::Object& o = world.createObject("Confetti");
        o.setPosition({1, 2, 3});
        b = o.addComponent<bh::ParticleBurst>();
        b->count = 40;
        world.endConstruction(&o);
    }
    void seconds(double s) { world.run(s); }
};
}  // namespace

TEST(ParticleBurst, NothingIsInTheAirBeforePlayOrAfterTheLifetime) {
    Burst t;
    bh::ParticleBurst::Piece p;
    EXPECT_FALSE(t.b->piece(0, p));
    EXPECT_FALSE(t.b->isPlaying());
    t.b->Play();
    EXPECT_TRUE(t.b->isPlaying());
    EXPECT_TRUE(t.b->piece(0, p));
    EXPECT_FALSE(t.b->piece(-1, p));
    // With a count of 40 the last index is 39, so the count itself is already out of range.
    EXPECT_FALSE(t.b->piece(40, p));
    t.seconds(t.b->lifetime + 0.1);
    EXPECT_FALSE(t.b->piece(0, p));
    EXPECT_FALSE(t.b->isPlaying());
}

TEST(ParticleBurst, PiecesStartAtTheEmitterFlyUpThroughTheConeThenFall) {
    Burst t;
    t.b->spread = 30;
    t.b->Play();
    bh::ParticleBurst::Piece p;
    // No time has passed since Play(), so the piece must still be at the emitter.
    ASSERT_TRUE(t.b->piece(7, p));
    EXPECT_NEAR(bh::distance(p.position, {1, 2, 3}), 0.0f, 1e-4f);
    t.seconds(0.1);
    float highest = -1e9f;
    for (int i = 0; i < t.b->count; ++i) {
        ASSERT_TRUE(t.b->piece(i, p));
        bh::Vec3 d = p.position - bh::Vec3{1, 2, 3};
        EXPECT_GT(d.y, 0.0f) << "going up at first";
        // The highest piece after 0.1 s, not the top of the flight. After 2.1 s piece 0 has to be
        // below even this.
        highest = std::max(highest, p.position.y);
    }
    t.seconds(2.0);
    ASSERT_TRUE(t.b->piece(0, p));
    EXPECT_LT(p.position.y, highest) << "then falling";
    EXPECT_LT(p.size, t.b->size) << "fading out near the end";
}

TEST(ParticleBurst, APlayIsRepeatableAndANewPlayThrowsDifferently) {
    Burst a, b;
    a.b->Play();
    b.b->Play();
    a.seconds(0.5);
    b.seconds(0.5);
    bh::ParticleBurst::Piece pa, pb;
    ASSERT_TRUE(a.b->piece(3, pa));
    ASSERT_TRUE(b.b->piece(3, pb));
    // The same play at the same place: the same throw.
    EXPECT_NEAR(bh::distance(pa.position, pb.position), 0.0f, 1e-4f);
    a.b->Play();
    a.seconds(0.5);
    // Reuses `pb` for the second play, while `pa` keeps the first. Both are read 0.5 s after their
    // own Play(), so a difference comes from the throw and not from its age.
    ASSERT_TRUE(a.b->piece(3, pb));
    EXPECT_GT(bh::distance(pa.position, pb.position), 1e-3f);
    EXPECT_EQ(a.b->playCount(), 2u);
}
