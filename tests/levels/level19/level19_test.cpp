// Level 19, the school bus: the prediction 15.1 s of game time after quest 1 and the result
// 7.1 s after the story resumes, the camera's three shots in the order 2, 3, 1
// (triggers on a wide screen, "Set_19" on a narrow one, each clearing the rig's framing first),
// the boy and the girl switched off with the second shot, and (live) the boy's run stopped by
// the story short of the stop while the shots really move and scale the world.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

const std::string kCamera = "anim_Camera";
const std::string kRig = "Manager_Canvas/Camera_Rig";

// Each shot first clears the rig's two framings, in the same frame.
void expect_rig_cleared_with(const app::RunResult& r, const std::vector<json>& shots) {
    for (const char* name : {"D_Int_6_15", "D_16_30"}) {
        std::vector<json> clears;
        for (auto& e : on(r, "int", kRig, "name", name))
            if (e["value"] == 0) clears.push_back(e);
        ASSERT_EQ(clears.size(), shots.size()) << name;
        for (size_t i = 0; i < shots.size(); ++i) EXPECT_EQ(frame(clears[i]), frame(shots[i])) << name << " " << i;
    }
}

TEST(Level19, TheShotsInOrderTwoThreeOne) {
    // The driver waits and takes them on: the first picture.
    auto r = run_game(
        "until predict open=true within 30\nwait 1\ntap btn_Happy\nuntil result within 20\n",
        {"--via", "Start", "--scene", "Level19"});
    ASSERT_EQ(r.exit_code, 0) << r.message;

    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");

    auto shots = on(r, "trigger", kCamera);
    ASSERT_EQ(shots.size(), 3u);
    const char* names[] = {"19_1", "19_2", "19"};
    const double after_resume[] = {2.0, 3.3, 5.1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shots[i]["name"], names[i]);
        expect_after(shots[i], resume, after_resume[i], gt, names[i]);
    }
    EXPECT_TRUE(on(r, "int", kCamera).empty());
    expect_rig_cleared_with(r, shots);
    for (auto& e : on(r, "int", kRig, "name", "D_16_30")) EXPECT_EQ(e["value"], 0);  // no start framing on a wide screen
    // With the second shot the boy and the girl are gone (they are on the bus).
    EXPECT_EQ(frame(only_on(r, "active", "anim_Camera/s6/anim_S6", "value", false)), frame(shots[1]));
    EXPECT_EQ(frame(only_on(r, "active", "anim_Camera/s2", "value", false)), frame(shots[1]));
    EXPECT_TRUE(on(r, "active", "anim_Camera/s6").empty());  // the moved object itself stays on
}

TEST(Level19, NarrowScreenTakesTheSameShotsThroughSet19) {
    auto r = run_game("until predict open=true within 30\ntap btn_Sad\nuntil result within 20\nexpect Insight 0\n",
                      {"--via", "Start", "--scene", "Level19", "--aspect", "4:3"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto rig = on(r, "int", kRig, "name", "D_16_30");
    ASSERT_FALSE(rig.empty());
    EXPECT_EQ(rig[0]["value"], 19);  // the level start's narrow framing
    EXPECT_LT(frame(rig[0]), frame(only(r, "call", "name", "Set_Quest_Unit")));
    auto shots = on(r, "int", kCamera, "name", "Set_19");
    ASSERT_EQ(shots.size(), 3u);
    const int order[] = {2, 3, 1};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shots[i]["value"], order[i]) << i;
    EXPECT_GT(frame(shots[0]), frame(only(r, "predict", "open", false)));
    EXPECT_TRUE(on(r, "trigger", kCamera).empty());
    expect_rig_cleared_with(r, shots);
    EXPECT_EQ(only(r, "result")["right"], false);
}

// Positions and the world's scale are not in the trace.
class Level19Live : public test_support::LiveLevel {
protected:
    Level19Live() : LiveLevel("Level19") {}
    engine::Transform& tr(const std::string& path) { return at(path).transform(); }
    float boy_x() { return tr("anim_Camera/s6").local_position().x; }
};

TEST_F(Level19Live, TheRunStopsShortOfTheStopAndTheShotsFrameTheWorld) {
    run_until("seq", "name", "Set_1");
    float start = boy_x();
    run(5.5 - 0.1);
    EXPECT_FLOAT_EQ(boy_x(), start);  // nobody runs before step 4
    run(2.4 + 0.2);                   // the run and a moment after step 5
    float stopped = boy_x();
    EXPECT_LT(stopped, start);
    float mark = tr("anim_Camera/point1").local_position().x;
    EXPECT_GT(stopped - mark, 0.5f);  // short of the stop: the step cleared the flag, not the arrival
    run(1.0);
    EXPECT_FLOAT_EQ(boy_x(), stopped);
    EXPECT_EQ(tr("anim_Camera/s6").world_position().z, 0.0f);

    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    EXPECT_FLOAT_EQ(tr(kCamera).local_scale().x, 1.0f);
    run(0.3 + 1.7 + 1.0);  // the door shot has settled
    EXPECT_GT(tr(kCamera).local_scale().x, 1.5f);
    EXPECT_GT(tr(kCamera).local_position().x, 5.0f);  // the door and the driver, left of the middle, brought in
    run(1.3 + 1.8 + 1.5);  // the wide shot again
    EXPECT_FLOAT_EQ(tr(kCamera).local_scale().x, 1.0f);
    EXPECT_NEAR(tr(kCamera).local_position().x, 0.0f, 1e-4f);
}

}  // namespace
