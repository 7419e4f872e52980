// Level 22, the snowman: after the choice the broken snowman takes the place of his body and
// its pieces 1, 2, 3 and 4 drop one at a time, 5 and the rest together; the heap (child 0)
// never moves; the snowman's object is gone 1.3 s after the first drop. The boy and then his
// mother turn round (mirrored) and walk off to the left.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

TEST(Level22, SnowmanPiecesDropInOrderAfterTheChoice) {
    auto r = run_game("until predict open=true within 50\nwait 1\ntap btn_Sad\nuntil result within 30\n",
                      {"--via", "Start", "--scene", "Level22"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto bodies = events(r, "body");
    const char* names[] = {"hat", "head", "nose", "arm_L", "arm_R", "middle", "scarf"};
    ASSERT_EQ(bodies.size(), 7u);  // pieces 1 to 7; the heap has no body
    double resumed = gt(only(r, "predict", "open", false));
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(bodies[i]["obj"], "anim_Camera/ex_Da/piece" + std::to_string(i + 1) + "_" + names[i]);
        EXPECT_GT(gt(bodies[i]), resumed + 1.0);
        if (i > 0) {
            EXPECT_EQ(frame(bodies[i]) == frame(bodies[i - 1]), i >= 5) << names[i];  // 5, 6, 7 in one step
        }
    }
    EXPECT_NEAR(gt(bodies[4]) - gt(bodies[0]), 1.0, 0.05);  // 0.2 + 0.3 + 0.3 + 0.2
}

class Level22Live : public test_support::LiveLevel {
protected:
    Level22Live() : LiveLevel("Level22") {}
};

TEST_F(Level22Live, TheHeapStaysThePiecesFallAndBothWalkOffMirrored) {
    run_until("predict", "open", true, 50);
    engine::Vec3 heap = at("anim_Camera/ex_Da/piece0_heap").transform().local_position();
    rt.input().queue_tap_on("btn_Sad");
    run_until("predict", "open", false);
    run(3.0);  // Set_2 has run its course
    EXPECT_FALSE(at("anim_Camera/s2").active_self());
    EXPECT_FALSE(at("anim_Camera/s2/rig/da3").get_component<engine::SpriteRenderer>()->enabled());
    run_until("result", "", {}, 30);
    // Places under the camera's parent: the close-up at the end scales the world, not them.
    EXPECT_EQ(at("anim_Camera/ex_Da/piece0_heap").transform().local_position(), heap);
    EXPECT_LT(at("anim_Camera/ex_Da/piece2_head").transform().local_position().y, -0.5f);  // down from on top
    EXPECT_FLOAT_EQ(at("anim_Camera/s6").transform().local_scale().x, -1.0f);
    EXPECT_FLOAT_EQ(at("anim_Camera/s5").transform().local_scale().x, -1.0f);
    EXPECT_LT(at("anim_Camera/s6").transform().local_position().x, -7.0f);  // on his way off to the left
}

}  // namespace
