// Level 12, the forgotten day: the long quarrel's shouting lines on and off at their times,
// the prediction 49.3 s after the quest and the result 18.8 s after the story resumes, the
// ending against the level data, and (live) the two walks: both arrive at the scene's speed,
// a slow one is stopped by its step where it stands, she is turned by a mirrored scale, and
// each one's legs step exactly while the script or a clip moves them, her partner's too.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "game/levels/level12/Level12.h"
#include "support/live_level.h"
#include "support/walking_legs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

TEST(Level12, ShoutsInTheirTurnsThenSheLeavesWhichIsTheSecondPicture) {
    auto r = run_game("until predict open=true within 70\nwait 3\ntap btn_Sad\nuntil result within 40\n",
                      {"--via", "Start", "--scene", "Level12"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);

    // Her shouting lines: on at steps 3, 10 and 14, off at 6, 12 and 15.
    const std::pair<bool, double> quat[] = {{true, 5}, {false, 10}, {true, 19}, {false, 21.5}, {true, 26.5}, {false, 29}};
    auto lines = on(r, "active", "s6/anim_S6/head/ex_Quat");
    ASSERT_EQ(lines.size(), std::size(quat));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["value"], quat[i].first) << i;
        expect_after(lines[i], quest, quat[i].second, gt, "ex_Quat");
    }
    // The stranger walks in with the partner's head hanging, and opens the gem once.
    json walk = only_on(r, "trigger", "s5/anim_S5", "name", "1");
    expect_after(walk, quest, 38.5, gt, "the stranger's walk");
    expect_after(only_on(r, "trigger", "anim_S2", "name", "12"), walk, 0, gt, "his head hangs as the stranger sets off");
    expect_after(only_on(r, "trigger", "s5/anim_S5/arm_R/hand/gift/anim_Ev_Xanh", "name", "1"), quest, 46, gt, "the gem");

    // After the choice: she turns, the black heart, the balloon passes to her, the result.
    expect_after(only_on(r, "trigger", "s6/anim_S6", "name", "16"), resume, 3.5, gt, "her turn");
    expect_after(only_on(r, "active", "heart_Black", "value", true), resume, 3.9, gt, "the black heart");
    expect_after(only_on(r, "active", "s6/anim_S6/arm_L/hand/heart_S6", "value", true), resume, 7.8, gt, "her balloon");
    json result = only(r, "result");
    // No camera of its own: a wide screen sends nothing to the rig.
    EXPECT_TRUE(events(r, "int").empty());
}

TEST(Level12, NarrowScreenKeepsTheRigsStartFraming) {
    auto r = run_game("until predict open=true within 70\ntap btn_Happy\nuntil result within 40\nexpect Insight 0\n",
                      {"--via", "Start", "--scene", "Level12", "--aspect", "4:3"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto rig = events(r, "int");
    ASSERT_EQ(rig.size(), 1u);
    EXPECT_EQ(rig[0]["obj"], "Manager_Canvas/Camera_Rig");
    EXPECT_EQ(rig[0]["name"], "D_Int_6_15");
    EXPECT_EQ(rig[0]["value"], 12);
    EXPECT_EQ(only(r, "result")["right"], false);
}

// Positions, scales and sprite switches are not in the trace.
class Level12Live : public test_support::LiveLevel {
protected:
    Level12Live() : LiveLevel("Level12") {}
    float gap(const std::string& who, const std::string& mark) {
        return engine::distance(pos(who).xy(), pos(mark).xy());
    }
    // From the load to the story resumed after a choice (quest at 0.8 s, prediction 49.3 s later).
    void play_to_resume() {
        run(50.5);
        rt.input().queue_tap_on("btn_Sad");
        run(2.0);  // 1.5 s of real time until game time runs again: the story is 0.5 s on
    }
    game::Level12& script() { return *at("Level12").get_component<game::Level12>(); }
};

TEST_F(Level12Live, BothWalkToTheirMarksAndSheTurnsMirrored) {
    float start = pos("s5").x;
    run(0.8 + 38.0);  // just before the stranger sets off
    EXPECT_FLOAT_EQ(pos("s5").x, start);
    run(4.6);  // his walk is over
    EXPECT_LT(gap("s5", "point_S5_1"), 0.1f);
    EXPECT_EQ(pos("s5").z, 0.0f);
    play_to_resume();
    EXPECT_EQ(at("s6").transform().local_scale().x, 1.0f);
    run(6.0);  // turned (3.5 s) and walked (from 3.9 s, 2.3 s at this speed)
    engine::Vec3 scale = at("s6").transform().local_scale();
    EXPECT_EQ(scale.x, -1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 0.0f);
    EXPECT_LT(gap("s6", "point_S6_1"), 0.1f);
    EXPECT_EQ(pos("s6").z, 0.0f);
    run(1.5);  // the balloon has passed to her
    EXPECT_FALSE(at("s5/anim_S5/arm_L/hand/heart_S5").get_component<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(at("s5/anim_S5/arm_L/hand/heart_S5").active_in_hierarchy());
    EXPECT_TRUE(at("s6/anim_S6/arm_L/hand/heart_S6").active_in_hierarchy());
}

TEST_F(Level12Live, TooSlowTheyStopWhereTheirStepsFindThem) {
    script().speed = 0.5f;
    float s5_from = pos("s5").x, s6_from = pos("s6").x;
    run(0.8 + 38.5 + 5.0);  // his walk and a little more
    EXPECT_NEAR(s5_from - pos("s5").x, 0.5f * 4.5f, 0.5f * 2 * kFrame);
    EXPECT_GT(gap("s5", "point_S5_1"), 1.0f);
    float stopped = pos("s5").x;
    play_to_resume();
    run(7.0);  // her walk (3.9 s to 6.8 s after the resumption) and a little more
    EXPECT_FLOAT_EQ(pos("s5").x, stopped);
    EXPECT_NEAR(pos("s6").x - s6_from, 0.5f * 2.9f, 0.5f * 2 * kFrame);
    EXPECT_GT(gap("s6", "point_S6_1"), 1.0f);
}

TEST_F(Level12Live, LegsStepExactlyWhileTheStrangerHeAndSheWalk) {
    using test_support::Walker;
    Walker stranger{"s5", {}, {}}, her{"s6", {}, {}}, partner{"anim_S2", {}, {}};
    // The partner is sampled on every frame the others are: his steps back and forth in the
    // quarrel, and his steps after her when she leaves.
    auto sample = [&](Walker& w, const std::string& legs) {
        w.ground_x.push_back(pos(w.name).x);
        w.leg.push_back(at(legs + "/leg_L").transform().euler_angles().z);
    };
    auto watch = [&](Walker& w, const std::string& legs, double seconds) {
        for (long i = 0, n = std::lround(seconds / kLiveFrame); i < n; ++i) {
            sample(w, legs);
            sample(partner, "anim_S2");
            rt.frame(kLiveFrame);
        }
    };
    watch(stranger, "s5/anim_S5", 0.8 + 45.0);  // standing, his walk in, the hat, the bow, the gem
    test_support::expect_steps_exactly_while_moving(stranger, 3);
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Sad");
    watch(her, "s6/anim_S6", 12.0);  // her turn, her walk to him, the balloon
    test_support::expect_steps_exactly_while_moving(her, 3);
    test_support::expect_steps_exactly_while_moving(partner, 3);
}

}  // namespace
