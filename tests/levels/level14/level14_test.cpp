// Level 14, the egg in the meadow: the prediction 36.8 s of game time after quest 1 and the
// result 24.5 s after the story resumes, the egg's eleven stages in order, the
// camera's close-up by screen shape, and (live) the kitten's walks: the first ends at its mark,
// the last is never stopped by the story and ends at its mark too, the close-up really
// moves the world, and her legs step exactly while she moves over the ground.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "support/live_level.h"
#include "support/walking_legs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kTrans = "anim_Camera/anim_Trans";
const std::string kRig = "Manager_Canvas/Camera_Rig";

TEST(Level14, StagesAndTheCloseUp) {
    // The egg hatches a friendly baby dragon: the first picture.
    auto r = run_game(
        "until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil result within 40\n",
        {"--via", "Start", "--scene", "Level14"});
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    // The stages "1" to "11", each once and in order; "8" to "11" after the choice.
    auto stages = on(r, "trigger", kTrans);
    ASSERT_EQ(stages.size(), 11u);
    const double after_resume[] = {4.7, 6.4, 11.5, 19.5};
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i]["name"], std::to_string(i + 1));
        if (i >= 7) expect_after(stages[i], resume, after_resume[i - 7], gt, "stage after the choice");
    }
    // The close-up with stage "10": the rig's level framing is cleared, the wide shot taken.
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "14");
    EXPECT_EQ(frame(shot[0]), frame(stages[9]));
    auto rig = on(r, "int", kRig);
    ASSERT_EQ(rig.size(), 1u);  // a wide screen gets no start framing
    EXPECT_EQ(rig[0]["value"], 0);
    EXPECT_EQ(frame(rig[0]), frame(shot[0]));
}

TEST(Level14, NarrowScreenHoldsTheRigFramingUntilTheNarrowCloseUp) {
    auto r = run_game("until predict open=true within 60\ntap btn_Sad\nuntil result within 40\nexpect Insight 0\n",
                      {"--via", "Start", "--scene", "Level14", "--aspect", "4:3"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto rig = on(r, "int", kRig, "name", "D_Int_6_15");
    ASSERT_EQ(rig.size(), 2u);
    EXPECT_EQ(rig[0]["value"], 14);
    EXPECT_EQ(rig[1]["value"], 0);
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "A14");
    EXPECT_EQ(frame(shot[0]), frame(rig[1]));
    EXPECT_GT(frame(shot[0]), frame(only(r, "predict", "open", false)));
    EXPECT_EQ(only(r, "result")["right"], false);
}

// What the trace does not show: positions and the world's scale.
class Level14Live : public test_support::LiveLevel {
protected:
    Level14Live() : LiveLevel("Level14") {}
    engine::Transform& tr(const std::string& path) { return at(path).transform(); }
    // The kitten's x in the world's own units (the close-up scales the world).
    float kitten_x() { return tr("anim_Camera/s6").local_position().x; }
    float mark_x(const char* mark) { return tr(std::string("anim_Camera/") + mark).local_position().x; }
};

TEST_F(Level14Live, TheKittensWalksEndAtTheirMarksAndTheCloseUpScalesTheWorld) {
    run_until("seq", "name", "Set_1");
    float start = kitten_x();
    run(7.0 + 5.4);  // the first walk arrives just before step 2
    EXPECT_LT(std::abs(kitten_x() - mark_x("point_S6_1")), 0.1f);
    EXPECT_LT(kitten_x(), mark_x("point_S6_1"));  // it came from the left
    EXPECT_LT(start, kitten_x());
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    run(3.5 + 0.6 + 0.3);  // the second walk was cut short by step 12
    float stopped = kitten_x();
    EXPECT_GT(mark_x("point_S6_2") - stopped, 0.5f);
    run(5.8 + 0.5);  // half a second into the third walk (step 17)
    EXPECT_GT(kitten_x(), stopped);
    EXPECT_EQ(tr("anim_Camera").local_scale().x, 1.0f);
    run(3.8);  // past the arrival and through the close-up (2.5 s from step 18)
    EXPECT_LT(std::abs(kitten_x() - mark_x("point_S6_2")), 0.1f);
    EXPECT_EQ(tr("anim_Camera/s6").world_position().z, 0.0f);
    EXPECT_FLOAT_EQ(tr("anim_Camera").local_scale().x, 1.5f);
    EXPECT_GT(tr("anim_Camera").local_position().y, 1.0f);  // the kitten and the dragon brought to the middle
}

TEST_F(Level14Live, HerLegsStepExactlyWhileSheMovesOverTheGround) {
    run_until("seq", "name", "Set_1");
    // Her left hip in the meadow's own units (the close-up scales and moves the meadow), so the
    // walks, the jump back and the steps back count, and a lean over planted feet does not.
    test_support::Walker kitten{"kitten", {}, {}};
    bool chosen = false;
    for (size_t from = seen.size(), n = 0; n < 90 * 60; ++n) {
        engine::GameObject& leg = at("anim_Camera/s6/rig/leg_L");
        float x = tr("anim_Camera").to_local(leg.transform().world_position()).x;
        // Sitting (her legs hidden in the sitting picture), a start is not a step.
        if (!leg.active_self() && !kitten.ground_x.empty()) x = kitten.ground_x.back();
        kitten.ground_x.push_back(x);
        kitten.leg.push_back(leg.transform().euler_angles().z);
        rt.frame(kLiveFrame);
        bool done = false;
        for (size_t i = from; i < seen.size(); ++i) {
            if (seen[i]["ev"] == "predict" && seen[i]["open"] == true && !chosen) {
                rt.input().queue_tap_on("btn_Happy");
                chosen = true;
            }
            if (seen[i]["ev"] == "result") done = true;
        }
        from = seen.size();
        if (done) break;
    }
    ASSERT_TRUE(chosen);
    test_support::expect_steps_exactly_while_moving(kitten, 3, 0.004f);
}

}  // namespace
