// Level 18, heads down: the five walkers are handed to physics one by one, each as it reaches
// the manhole and in the order they set off, and (live) each drops down the shaft and comes
// to rest on the tunnel floor; the sixth is never released, stops short of the brink when the
// story resumes, turns round and walks back.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

const char* const kFallers[] = {"World/s6", "World/s5", "World/s3", "World/s6_2", "World/s4"};
const char* const kFallerAnims[] = {"World/s6/anim_S6", "World/s5/anim_S5", "World/s3/anim_S3", "World/s6_2/anim_S6_2",
                                    "World/s4/anim_S4"};

TEST(Level18, FiveReleasesInWalkingOrderAtTheManhole) {
    auto r = run_game("until predict open=true within 30\ntap btn_Happy\nuntil result within 20\n",
                      {"--via", "Start", "--scene", "Level18"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto bodies = events(r, "body");
    ASSERT_EQ(bodies.size(), 5u);  // the sixth walker has no body to release
    json quest = only(r, "call", "name", "Set_Quest_Unit");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bodies[i]["obj"], kFallers[i]);
        EXPECT_EQ(bodies[i]["type"], "dynamic");
        EXPECT_NEAR(bodies[i]["pos"][0].get<double>(), -1.0, 0.1) << kFallers[i];  // at the mark
        // Each sets off a second after the one before and walks as far again: 2.5 s apart.
        if (i > 0) {
            EXPECT_NEAR(gt(bodies[i]) - gt(bodies[i - 1]), 2.5, 0.05) << kFallers[i];
        }
        // The walker's fall animation starts in the frame it is released.
        auto falls = on(r, "trigger", kFallerAnims[i], "name", "2");
        ASSERT_EQ(falls.size(), 1u) << kFallers[i];
        EXPECT_EQ(frame(falls[0]), frame(bodies[i]));
    }
    EXPECT_LT(gt(bodies[4]), gt(only(r, "predict", "open", true)));  // all five are down before the question
    EXPECT_GT(gt(bodies[0]), gt(quest));
}

class Level18Live : public test_support::LiveLevel {
protected:
    Level18Live() : LiveLevel("Level18") {}
};

TEST_F(Level18Live, TheFallenRestInTheTunnelAndTheLastTurnsBackShortOfTheBrink) {
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    run(0.6);
    float brink = pos("World/s2").x;
    EXPECT_LT(brink, -1.7f);  // stopped on the street, short of the hole's edge
    run(3.3 + 0.5);
    EXPECT_FLOAT_EQ(at("World/s2").transform().local_scale().x, -1.0f);
    EXPECT_LT(pos("World/s2").x, brink - 0.2f);  // walking back the way he came
    for (const char* f : kFallers) {
        auto* body = at(f).get_component<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->body_type(), engine::BodyType::Dynamic);
        auto v = body->velocity();
        EXPECT_LT(std::abs(v.x) + std::abs(v.y), 0.05f) << f;  // at rest
        EXPECT_LT(pos(f).y, -2.0f) << f;  // below the street (0.4) and its crust, on the tunnel floor
        EXPECT_GT(pos(f).x, -0.1f) << f;  // slid clear of the shaft, towards the tunnel's end
    }
}

}  // namespace
