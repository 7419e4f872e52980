// Level 29, the wall: the walkers advance once per physics step (fixed_update), never between
// steps; the two big children end up on the wall and walk on; the little one's jump lands
// her on the step, and she ends back on the ground below.
#include <gtest/gtest.h>

#include "support/live_level.h"

namespace {

class Level29Live : public test_support::LiveLevel {
protected:
    Level29Live() : LiveLevel("Level29") {}
    void choose(const char* button) {
        run_until("predict", "open", true);
        run(1);
        for (engine::Button* b : rt.all<engine::Button>())
            if (b->game_object().name() == button && b->is_active_and_enabled()) b->click();
    }
};

TEST_F(Level29Live, WalkersAdvanceOncePerPhysicsStep) {
    run(1.5);  // s5 is walking (step 0 lasts 3.5 s)
    int moved = 0;
    for (int i = 0; i < 60; ++i) {
        long steps = rt.physics().step_count();
        float x = pos("s5").x;
        rt.frame(kLiveFrame);
        float dx = pos("s5").x - x;
        if (rt.physics().step_count() == steps) {
            EXPECT_EQ(dx, 0) << "frame " << i << ": moved without a physics step";
        } else {
            ASSERT_EQ(rt.physics().step_count(), steps + 1);
            EXPECT_GT(dx, 0.6f * 1.2f * 0.02f) << i;  // speed_Rb × the step, less the ground's friction
            EXPECT_LT(dx, 1.2f * 0.02f + 1e-4f) << i;
            ++moved;
        }
    }
    EXPECT_NEAR(moved, 50, 1);  // 60 frames of 1/60 s: 50 steps of 0.02 s
    EXPECT_EQ(pos("s4").x, -5.6f);  // not yet walking
}

TEST_F(Level29Live, TheBigTwoWalkOnAlongTheWallTheLittleOneEndsBelow) {
    choose("btn_Sad");
    // Both big children are on top of the wall (their feet on its top, y −0.8) and walking.
    for (const char* s : {"s3", "s4"}) {
        EXPECT_NEAR(pos(s).y - 1.12f, -0.8f, 0.03f) << s;
        EXPECT_GT(pos(s).x, 3.5f + 0.4f) << s;
    }
    run_until("predict", "open", false);
    run(1.3);  // the jump (2.5, 13) at 0.2 s has landed her on the step (top y −3.2)
    EXPECT_NEAR(pos("s5").y - 1.12f * 0.9f, -3.2f, 0.03f);
    float s3 = pos("s3").x;
    run_until("result");
    EXPECT_NEAR(pos("s5").y - 1.12f * 0.9f, -3.8f, 0.03f);  // ran back off the step
    EXPECT_LT(at("s5").transform().local_scale().x, 0);      // facing back the way she came
    EXPECT_GT(pos("s3").x, s3 + 5);                           // still walking on
    EXPECT_TRUE(rt.errors().empty());
}

}  // namespace
