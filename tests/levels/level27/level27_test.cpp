// Level 27, the quarrel: the boy's walk at step 8 moves nothing (he already stands on his
// mark) and his re-entry depends on point_Target alone; the follower holds the cone on the
// girl's hand while enabled and leaves it there after; his way back is timed, not measured.
#include <gtest/gtest.h>

#include "game/levels/level27/Level27.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;

class Level27Live : public test_support::LiveLevel {
protected:
    Level27Live() : LiveLevel("Level27") {}
    engine::Vec2 xy(const std::string& path) { return pos(path).xy(); }
    void expect_at(engine::Vec2 a, engine::Vec2 b, float tol, const char* what) {
        EXPECT_NEAR(a.x, b.x, tol) << what;
        EXPECT_NEAR(a.y, b.y, tol) << what;
    }
    const std::string kBoy = "Characters/s1";
    const std::string kCone = "anim_Fade/s6/rig/arm_R/hand/cone";
    const std::string kHold = "Characters/s2/rig/arm_R/hand/hold";
};

TEST_F(Level27Live, BoyLeavesFromHisMarkAndComesBackEightUnitsRightOfIt) {
    run_until("trigger", "name", "6");  // step 8: he turns and "walks on"
    engine::Vec2 mark = xy("point_Target");
    expect_at(xy(kBoy), mark, 1e-4f, "he already stands on point_Target");
    run(2.9);
    expect_at(xy(kBoy), mark, 1e-4f, "the walk of step 8 moves nothing");

    run_until("active", "obj", kBoy);  // hidden at step 10
    EXPECT_FALSE(at(kBoy).active_self());
    run_until("active", "obj", kBoy);  // back at step 27
    expect_at(xy(kBoy), {mark.x + 8, mark.y}, 1e-4f, "re-entry");
    EXPECT_FLOAT_EQ(at(kBoy).transform().local_scale().x, -0.7f);
    EXPECT_EQ(pos(kBoy).z, 0.0f);

    // Steps 28-29: 2.5 s towards the old man's mark at the old man's speed, stopping short.
    float speed = at("Level27").get_component<game::Level27>()->speed_S6;
    run_until("predict", "open", true);
    EXPECT_NEAR(xy(kBoy).x, mark.x + 8 - 2.5f * speed, speed * 3 * kLiveFrame);
    EXPECT_GT(xy(kBoy).x - xy("point_Target_S6").x, 1.0f);
}

TEST_F(Level27Live, ConeSticksToHerHandWhileFollowingAndStaysAfter) {
    run_until("trigger", "name", "9");  // step 20: follow_27 enabled as she takes it
    auto* follow = at(kCone).get_component<game::Follow_27>();
    ASSERT_TRUE(follow->enabled());
    run(1.0);
    expect_at(xy(kCone), xy(kHold), 0.05f, "on her hand");  // one frame behind her moving arm at most
    run(1.6);  // past step 22
    ASSERT_FALSE(follow->enabled());
    engine::Vec2 left = xy(kCone);
    expect_at(left, xy(kHold), 0.05f, "let go on her hand");
    run(3.0);
    expect_at(xy(kCone), left, 1e-4f, "stays where the follower left it");
}

TEST(Level27, StormCloudFromTheShoutUntilHeComesBack) {
    auto r = test_support::run_game("until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil result within 30\n",
                                    {"--via", "Start", "--scene", "Level27"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json shown = only_on(r, "active", "ex_Quat", "value", true);
    json gone = only_on(r, "active", "ex_Quat", "value", false);
    json back = only_on(r, "active", "Characters/s1", "value", true);
    EXPECT_EQ(only_on(r, "trigger", "Characters/s1", "name", "4")["f"], shown["f"]);  // with the shout
    expect_after(gone, back, 0.3, gt, "the cloud lifts as he sets off back");
    EXPECT_EQ(only(r, "result")["right"], true);
}

}  // namespace
