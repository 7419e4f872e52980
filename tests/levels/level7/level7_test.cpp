// Level 7, the tower of cubes: each of the boy's three walks starts the next round on arrival;
// he walks forwards on every walk (his mirroring repeats, so the second and third go the same
// way); after the choice the tower's cubes are handed to physics one at a time, in child
// order (the top one first), 0.4 to 0.7 s apart, and (live) they come to rest on the floor.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

TEST(Level7, EachArrivalStartsTheNextRoundAndTheCubesGoOneByOne) {
    auto r = run_game("until predict open=true within 60\ntap btn_Sad\nuntil result within 30\n",
                      {"--via", "Start", "--scene", "Level7"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json s2 = only(r, "seq", "name", "Set_2"), s3 = only(r, "seq", "name", "Set_3"), s4 = only(r, "seq", "name", "Set_4");
    EXPECT_LT(gt(s2), gt(s3));
    EXPECT_LT(gt(s3), gt(s4));
    json resume = only(r, "predict", "open", false);
    auto bodies = events(r, "body");
    ASSERT_EQ(bodies.size(), 5u);
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Child order: the top cube (piece4) first, down to the bottom one.
        EXPECT_EQ(bodies[i]["obj"], "anim_Camera/anim_Box/Ex_Level7/piece" + std::to_string(4 - i));
        EXPECT_EQ(bodies[i]["type"], "dynamic");
        EXPECT_GT(gt(bodies[i]), gt(resume) + 1.6);  // the tower topples only after the box's last move
        if (i > 0) {
            double gap = gt(bodies[i]) - gt(bodies[i - 1]);
            EXPECT_GE(gap, 0.4 - 1e-6);
            EXPECT_LT(gap, 0.7 + kFrame + 1e-6);
        }
    }
}

class Level7Live : public test_support::LiveLevel {
protected:
    Level7Live() : LiveLevel("Level7") {}
};

TEST_F(Level7Live, TheBoyFacesTheWayHeWalksAndTheCubesLandOnTheFloor) {
    engine::GameObject& walker = at("anim_Camera/s1");
    int forwards = 0, backwards = 0;
    float last = walker.transform().world_position().x;
    for (int i = 0; i < 60 * 30 && !std::any_of(seen.begin(), seen.end(), [](auto& e) { return e["ev"] == "predict"; }); ++i) {
        rt.frame(kLiveFrame);
        float x = walker.transform().world_position().x;
        if (walker.active_self() && x != last) (x - last) * walker.transform().local_scale().x > 0 ? ++forwards : ++backwards;
        last = x;
    }
    EXPECT_GT(forwards, 30);  // three walks' worth of frames
    EXPECT_EQ(backwards, 0);
    EXPECT_FLOAT_EQ(walker.transform().local_scale().x, -1.0f);

    rt.input().queue_tap_on("btn_Sad");
    run_until("result");
    for (int k = 0; k < 5; ++k) {
        std::string piece = "anim_Camera/anim_Box/Ex_Level7/piece" + std::to_string(k);
        auto* body = at(piece).get_component<engine::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->body_type(), engine::BodyType::Dynamic);
        // The floor's top is at -3 before the closing move scales the world 1.3 times about
        // the children; a cube resting on it has its centre above the floor, never below.
        EXPECT_GT(pos(piece).y, pos("anim_Camera/anim_Box/floor").y) << piece;
        auto v = body->velocity();
        EXPECT_LT(std::abs(v.x) + std::abs(v.y), 0.05f) << piece;  // come to rest, on the floor or on another cube
    }
}

}  // namespace
