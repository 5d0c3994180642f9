// Firefly clusters: where the balls go, when an emitter leaves, and that nothing piles up.
#include "presentation/Fireflies.hpp"

#include <gtest/gtest.h>

#include "GameHarness.hpp"

namespace vimble {
namespace {

std::vector<Element*> emitters(GAME_root& root) {
    std::vector<Element*> out;
    for (size_t i = 0; i < root.numChildren(); ++i)
        if (root.getChildAt(i)->name == "particle_flying_rand") out.push_back(root.getChildAt(i));
    return out;
}

TEST(Fireflies, DirectionZeroFadesInPlaceAndTheEmitterLeavesAfterItsLastBall) {
    testing::GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    root.EMIT_RANDOMN_FLY_PARTICLES(100, 200, 0);
    game.runtime().settle();
    auto* emitter = dynamic_cast<Particle_flying_rand*>(emitters(root).at(0));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->x, 100);
    EXPECT_EQ(emitter->scaleX, 1) << "placed in screen pixels, unscaled";
    ASSERT_EQ(emitter->numChildren(), 3u);
    ElementRef ref(emitter);
    for (int t = 0; t < 90 && ref; ++t) {
        game.advance(17);
        if (!ref) break;
        for (size_t i = 0; i < emitter->numChildren(); ++i) {
            Element* ball = emitter->getChildAt(i);
            EXPECT_EQ(ball->x, 0);
            EXPECT_EQ(ball->y, 0);
        }
    }
    EXPECT_FALSE(ref) << "gone within 1.5 s";
}

TEST(Fireflies, DirectionMinusOneMovesTheBallsAway) {
    testing::GameHarness game;
    game.root().EMIT_RANDOMN_FLY_PARTICLES(300, 300, -1);
    game.runtime().settle();
    Element* emitter = emitters(game.root()).at(0);
    game.advance(300);
    double moved = 0;
    for (size_t i = 0; i < emitter->numChildren(); ++i)
        moved += std::abs(emitter->getChildAt(i)->x) + std::abs(emitter->getChildAt(i)->y);
    EXPECT_GT(moved, 0);
}

TEST(Fireflies, TenMinutesOfEmissionLeaveAtMostTwoEmittersAndNothingElse) {
    testing::GameHarness game({.width = 360, .height = 780});
    GAME_root& root = game.root();
    game.advance(100);  // the start-up probe has answered (offline: the badge is up)
    root.START_EMITION_FIREFLY();
    game.runtime().settle();
    const size_t baseline = root.numChildren() - emitters(root).size();
    size_t most = 0;
    for (int second = 0; second < 600; ++second) {
        for (int step = 0; step < 4; ++step) {
            game.advance(250);
            most = std::max(most, emitters(root).size());
            ASSERT_EQ(root.numChildren() - emitters(root).size(), baseline) << "at " << second << " s";
        }
    }
    EXPECT_LE(most, 2u);
    EXPECT_GE(most, 1u);
    EXPECT_LE(game.runtime().motion().tweenCount(), 6u);
}

}  // namespace
}  // namespace vimble
