// Level 23, the house of cards: the prediction 21.4 s of game time after quest 1, the result
// 9.8 s after the story resumes, the fan switched on at once, and the close-up
// 3.3 s after the story resumes: trigger "23" on a wide screen, "Set_22_25" = 23 on a narrow
// one (where the level start has set the rig's "D_16_30" to 23, which the close-up leaves).
#include <gtest/gtest.h>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kPlay = "until predict open=true within 60\nwait 1\ntap btn_Sad\nuntil result within 30\n";
const std::string kRig = "Manager_Canvas/Camera_Rig";

TEST(Level23, HouseOfCardsCloseUp) {
    // The fan turns on the finished house: it blows away (choice 2).
    auto r = run_game(kPlay,
                      {"--via", "Start", "--scene", "Level23"});
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    json fan = only_on(r, "active", "anim_Camera/anim_Trans/fan/head/ex_Quat", "value", true);
    expect_after(fan, quest, 0.3, gt, "the fan on at step 1");

    // The close-up comes after the choice, not at the prediction; the last stage 3.5 s later.
    json zoom = only_on(r, "trigger", "anim_Camera", "name", "23");
    expect_after(zoom, resume, 3.3, gt, "close-up 3.3 s after the story resumed");
    json rig = only_on(r, "int", kRig, "name", "D_Int_6_15");
    EXPECT_EQ(rig["value"], 0);
    EXPECT_EQ(frame(rig), frame(zoom));
    json last = only_on(r, "trigger", "anim_Camera/anim_Trans", "name", "10");
    expect_after(last, zoom, 3.5, gt, "the last stage 3.5 s after the close-up");
    EXPECT_TRUE(on(r, "int", "anim_Camera").empty());  // a wide screen gets no narrow shot
    EXPECT_TRUE(on(r, "int", kRig, "name", "D_16_30").empty());
}

TEST(Level23, NarrowScreenTakesTheNarrowCloseUp) {
    auto r = run_game(kPlay, {"--via", "Start", "--scene", "Level23", "--aspect", "4:3"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json resume = only(r, "predict", "open", false);

    auto start = on(r, "int", kRig, "name", "D_16_30");
    ASSERT_EQ(start.size(), 1u);  // set once at the start; the close-up does not touch it
    EXPECT_EQ(start[0]["value"], 23);
    EXPECT_LT(frame(start[0]), frame(only(r, "call", "name", "Set_Quest_Unit")));

    json shot = only_on(r, "int", "anim_Camera", "name", "Set_22_25");
    EXPECT_EQ(shot["value"], 23);
    expect_after(shot, resume, 3.3, gt, "narrow close-up 3.3 s after the story resumed");
    EXPECT_TRUE(on(r, "trigger", "anim_Camera").empty());
    json rig = only_on(r, "int", kRig, "name", "D_Int_6_15");
    EXPECT_EQ(rig["value"], 0);
    EXPECT_EQ(frame(rig), frame(shot));
}

}  // namespace
