// Level 13, the photo in the park: the prediction 21.5 s of game time after quest 1 and the
// result 12.46 s after the story resumes, the bear's and the fox's two objects
// taking turns, and (live) the bear's heart that stops drawing while its object stays on, the
// fox's walk that ends at its mark, and legs that step exactly while he walks and she skips.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "support/live_level.h"
#include "support/walking_legs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

struct Swap {
    const char* obj;
    bool value;
    double offset;  // seconds of game time from the quest (before the prediction) or the resumption
};

TEST(Level13, TheObjectsThatTakeTurns) {
    // The bunny goes off with the fox and the bear's heart breaks: the second picture.
    auto r = run_game(
        "until predict open=true within 40\nwait 1\ntap btn_Sad\nuntil result within 30\n",
        {"--via", "Start", "--scene", "Level13"});
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    // s2_1 stands in for s2 from step 4 to step 19; s1_1 replaces s1 at step 22, then the heart.
    const Swap before[] = {{"s2", false, 3.2}, {"s2_1", true, 3.2}, {"s2", true, 19.9}, {"s2_1", false, 19.9},
                           {"ex_Heart", true, 0.3}};
    for (const Swap& s : before) {
        auto all = on(r, "active", s.obj, "value", s.value);
        ASSERT_EQ(all.size(), 1u) << s.obj << " " << s.value;
        expect_after(all[0], quest, s.offset, gt, s.obj);
    }
    const Swap after[] = {{"s1", false, 2.5}, {"s1_1", true, 2.5}, {"heart_S1_1", true, 5.16}};
    for (const Swap& s : after) {
        auto all = on(r, "active", s.obj, "value", s.value);
        ASSERT_EQ(all.size(), 1u) << s.obj << " " << s.value;
        expect_after(all[0], resume, s.offset, gt, s.obj);
    }
    EXPECT_TRUE(on(r, "active", "heart_S2_1").empty());  // its object is never switched off

    // The bear behind his camera lowers it twice ("2" at steps 11 and 18) and the camera fires twice.
    EXPECT_EQ(on(r, "trigger", "s2_1", "name", "2").size(), 2u);
    auto flashes = on(r, "trigger", "anim_Ev_Cam");
    ASSERT_EQ(flashes.size(), 2u);
    expect_after(flashes[0], quest, 4.2, gt, "first snapshot");
    expect_after(flashes[1], quest, 12.3, gt, "second snapshot");
}

// What the trace does not show: the heart's sprite and the fox's position.
class Level13Live : public test_support::LiveLevel {
protected:
    Level13Live() : LiveLevel("Level13") {}
};

TEST_F(Level13Live, TheBearsHeartStopsDrawingAndTheFoxWalksToHisMark) {
    auto* heart = at("heart_S2_1").get_component<engine::SpriteRenderer>();
    ASSERT_TRUE(heart);
    run_until("predict", "open", true);
    EXPECT_TRUE(heart->enabled());
    rt.input().queue_tap_on("btn_Sad");
    run_until("predict", "open", false);
    engine::Vec3 start = pos("s1_1");
    run(2.5 + 0.1 + 1.0);  // a second into the walk
    EXPECT_LT(pos("s1_1").x, start.x);
    run(0.9);  // before step 25: the arrival has cleared the flag, short of the mark by less than 0.1
    engine::Vec3 arrived = pos("s1_1");
    EXPECT_LT(std::abs(arrived.x - pos("point_S1_1").x), 0.1f);
    EXPECT_EQ(arrived.z, 0.0f);
    run(0.8);  // past step 26
    EXPECT_FALSE(heart->enabled());
    EXPECT_TRUE(at("heart_S2_1").active_in_hierarchy());
    EXPECT_TRUE(at("heart_S1_1").active_in_hierarchy());
    run(2.0);
    EXPECT_FLOAT_EQ(pos("s1_1").x, arrived.x);  // stays where it stopped
}

TEST_F(Level13Live, LegsStepExactlyWhileTheFoxWalksAndTheBunnySkips) {
    using test_support::Walker;
    Walker in{"s1/rig", {}, {}}, to_her{"s1_1", {}, {}}, skip{"anim_S5/rig", {}, {}};
    auto sample = [&](Walker& w) {
        w.ground_x.push_back(pos(w.name).x);
        w.leg.push_back(at(w.name + "/leg_L").transform().euler_angles().z);
    };
    // His stroll in (moved by its clip) and his sweet talk, up to the prediction.
    for (size_t from = seen.size(), n = 0; n < 60 * 60; ++n) {
        sample(in);
        rt.frame(kLiveFrame);
        bool open = false;
        for (size_t i = from; i < seen.size(); ++i) open = open || (seen[i]["ev"] == "predict" && seen[i]["open"] == true);
        from = seen.size();
        if (open) break;
    }
    test_support::expect_steps_exactly_while_moving(in, 3);
    // After the choice, his walk to her (moved by the script), her skip to him (by her clip).
    rt.input().queue_tap_on("btn_Sad");
    run_until("predict", "open", false);
    run(2.5);
    for (int n = 0; n < 8 * 60; ++n) {
        sample(to_her);
        sample(skip);
        rt.frame(kLiveFrame);
    }
    test_support::expect_steps_exactly_while_moving(to_her, 3);
    test_support::expect_steps_exactly_while_moving(skip, 3);
}

}  // namespace
