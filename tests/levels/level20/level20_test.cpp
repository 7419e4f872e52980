// Level 20, the magic show: the prediction 35.9 s of game time after quest 1, the result 10.2 s
// after the story resumes, the spotlight and the wand's sparkle (switched on
// and off for good), the last two gestures 0.1 s apart and the hat's bang 3 s before the result.
#include <gtest/gtest.h>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::vector<std::string> kLevel20 = {"--via", "Start", "--scene", "Level20"};

TEST(Level20, MagicShowEffects) {
    // The wand's sparkle goes out before the prediction: the trick fails (choice 2).
    auto r = run_game(
        "until predict open=true within 60\nwait 1\ntap btn_Sad\nuntil result within 30\n",
        kLevel20);
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    // The spotlight comes on at step 8 and the sparkle goes out at step 14; neither flips back.
    const std::string sparkle = "Characters/anim_S2/rig/arm_R/hand/lapLanh";
    auto spot = on(r, "active", "ex_Thanh");
    ASSERT_EQ(spot.size(), 1u);
    EXPECT_EQ(spot[0]["value"], true);
    expect_after(spot[0], quest, 19.3, gt, "spotlight at step 8");
    auto lap = on(r, "active", sparkle);
    ASSERT_EQ(lap.size(), 1u);
    EXPECT_EQ(lap[0]["value"], false);
    expect_after(lap[0], quest, 31.4, gt, "sparkle out at step 14");
    expect_after(predict, lap[0], 4.5, gt, "prediction 4.5 s after the sparkle went out");

    // The reach and the pull follow each other 0.1 s apart; the hat's bang comes 3 s before the result.
    json reach = only_on(r, "trigger", "Characters/anim_S2", "name", "11");
    json pull = only_on(r, "trigger", "Characters/anim_S2", "name", "12");
    expect_after(pull, reach, 0.1, gt, "12 after 11");
    json bang = only_on(r, "trigger", "Characters/anim_S2/anim_S8", "name", "1");
    expect_after(bang, pull, 0.1, gt, "the bang after the pull");
    expect_after(result, bang, 3.0, gt, "result 3 s after the bang");
}

}  // namespace
