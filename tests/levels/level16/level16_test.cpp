// Level 16, the skateboard: the rider's body, kinematic while she rides, is handed to physics
// at the third shot and tumbles onto the grass; the hint hand on a fresh store; and a physics
// story replays byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::vector<std::string> kLevel16 = {"--via", "Start", "--scene", "Level16"};
const std::string kPlayToResult = "until predict open=true within 20\nwait 1\ntap btn_Sad\nuntil result within 20\nwait 1\n";

TEST(Level16Story, TheRiderReleasedAtTheThirdShotFallsAndLandsOnTheGrass) {
    auto r = run_game(kPlayToResult, kLevel16);
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json resume = only(r, "predict", "open", false);

    // Three shots, the last with the release: step 5 is 2.3 s of game time after the resume.
    auto shots = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0]["name"], "16");
    EXPECT_EQ(shots[1]["name"], "16_1");
    EXPECT_EQ(shots[2]["name"], "16_2");
    json release = only_on(r, "body", "anim_Camera/s2");
    EXPECT_EQ(release["type"], "dynamic");
    expect_after(release, resume, 2.3, gt, "the release at step 5");
    EXPECT_EQ(frame(release), frame(shots[2]));
    EXPECT_EQ(on(r, "trigger", "anim_Camera/s2", "name", "3").front()["f"], release["f"]);

    // She comes to rest before the result, lower than she stood and lying on her front.
    json landed = only_on(r, "rest", "anim_Camera/s2");
    json result = only(r, "result");
    EXPECT_GT(frame(landed), frame(release));
    EXPECT_LT(frame(landed), frame(result));
    EXPECT_LT(landed["pos"][1].get<double>(), release["pos"][1].get<double>());
    EXPECT_NEAR(landed["rot"].get<double>(), -90, 30);
    EXPECT_EQ(result["right"], true);  // the tumble is ending 2
}

TEST(Level16Story, AFreshStoreShowsTheHintHandOnItsPredictionPanel) {
    auto r = run_game("until predict open=true within 20\nuntil active obj=Manager_Canvas/Predict/canvas/hand value=true within 3\n",
                      kLevel16);
    EXPECT_EQ(r.exit_code, 0) << r.message;
}

// The same scene, script and seed give the same trace twice in a row, byte for byte, with
// a body falling and landing in it.
TEST(Level16Story, APhysicsStoryReplaysByteForByte) {
    std::vector<std::string> args = kLevel16;
    args.insert(args.end(), {"--seed", "16"});
    std::string traces[2];
    for (std::string& trace : traces) {
        auto r = run_game(kPlayToResult, args);
        ASSERT_EQ(r.exit_code, 0) << r.message;
        ASSERT_EQ(events(r, "rest").size(), 1u);
        for (auto& e : r.events) trace += e.dump() + "\n";
    }
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
