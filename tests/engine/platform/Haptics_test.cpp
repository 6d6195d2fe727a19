// Haptic impacts reach the front end's sink, and are counted with or without one.
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Context.h"

TEST(Haptics, ImpactsGoToTheSinkAndAreCountedEvenWithoutOne) {
    bh::Context context;
    bh::Haptics::Play(bh::HapticImpact::Light);  // no sink yet: counted only
    std::vector<bh::HapticImpact> felt;
    bh::Haptics::setSink([&](bh::HapticImpact k) { felt.push_back(k); });
    bh::Haptics::Play(bh::HapticImpact::Rigid);
    bh::Haptics::Play(bh::HapticImpact::Medium);
    bh::Haptics::setSink({});
    bh::Haptics::Play(bh::HapticImpact::Rigid);
    EXPECT_EQ(felt,
              (std::vector<bh::HapticImpact>{bh::HapticImpact::Rigid, bh::HapticImpact::Medium}));
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Light), 1u);
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Medium), 1u);
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Rigid), 2u);
}
