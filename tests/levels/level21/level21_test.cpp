// Level 21, the quarrel: the flower's seven pieces, the photo's two and the heart's seven are
// handed to physics in the story's order (the flower's pieces 4 and 5 together, every other
// piece in a step of its own) and fall to the table and the grass; the storm clouds over the
// two keep sparking once set to loop, and the girl's starts anew when it is switched off and on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

std::vector<std::string> pieces(const std::string& whole, int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.push_back("anim_Camera/" + whole + "/piece" + std::to_string(k));
    return out;
}

TEST(Level21, PiecesReleasedInTheStorysOrder) {
    auto r = run_game("until predict open=true within 40\nwait 1\ntap btn_Sad\nuntil result within 30\n",
                      {"--via", "Start", "--scene", "Level21"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    std::vector<std::string> order = pieces("ex_Hoa", 7);
    for (const auto& p : pieces("ex_Ig", 2)) order.push_back(p);
    for (const auto& p : pieces("ex_Heart", 7)) order.push_back(p);
    auto bodies = events(r, "body");
    ASSERT_EQ(bodies.size(), order.size());
    double predict = gt(only(r, "predict", "open", true));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(bodies[i]["obj"], order[i]);
        EXPECT_EQ(bodies[i]["type"], "dynamic");
        EXPECT_EQ(gt(bodies[i]) < predict, i < 9) << order[i];  // the heart breaks only after the choice
        if (i == 0) continue;
        bool together = i == 5;  // the flower's pieces 4 and 5 fall in one step
        EXPECT_EQ(frame(bodies[i]) == frame(bodies[i - 1]), together) << order[i];
    }
}

class Level21Live : public test_support::LiveLevel {
protected:
    Level21Live() : LiveLevel("Level21") {}
    engine::ParticleSystem& storm(const char* who) {
        return *at(std::string("anim_Camera/") + who + "/rig/head/storm").get_component<engine::ParticleSystem>();
    }
};

TEST_F(Level21Live, StormsLoopAndTheSecondStartsAnewThenEveryPieceLies) {
    run_until("call", "name", "Set_Quest_Unit");
    run(15.4);  // past step 16 (15.2 s in): the girl's storm switched off and on
    ASSERT_TRUE(storm("s1").is_playing());
    ASSERT_TRUE(storm("s2").is_playing());
    EXPECT_LT(storm("s2").particles().size(), storm("s1").particles().size());  // hers began again
    run_until("predict", "open", true);  // 19.3 s in, long past their 1.5 s of emission
    EXPECT_TRUE(storm("s1").is_playing());
    EXPECT_TRUE(storm("s2").is_playing());
    EXPECT_FALSE(at("anim_Camera/hoa").active_self());
    for (const auto& p : pieces("ex_Hoa", 7)) EXPECT_LT(pos(p).y, -1.2f) << p;  // down from the vase
    rt.input().queue_tap_on("btn_Sad");
    run_until("result", "", {}, 30);
    for (const auto& p : pieces("ex_Heart", 7)) {
        auto* body = at(p).get_component<engine::Rigidbody2D>();
        EXPECT_EQ(body->body_type(), engine::BodyType::Dynamic) << p;
        EXPECT_LT(pos(p).y, 0.0f) << p;  // fallen from where the heart hung (1.5) onto the table or the grass
        EXPECT_GT(pos(p).y, -4.3f) << p;  // and lying there, not through the ground
    }
    EXPECT_FALSE(at("anim_Camera/s1").active_self());
    EXPECT_FALSE(storm("s1").is_playing());  // gone with him
}

}  // namespace
