// Level 6, the balloon quarrel: the icons' turns and the two bursts at their times from the
// quest and from the story's resumption, the closing camera move by screen shape, the ending
// against the level data, and (live) the hearts that stop drawing while their objects stay on
// and the icons that follow the boy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game_setup.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kPlay =
    "until predict open=true within 30\nwait 2\ntap btn_Happy\nuntil result within 30\n";
const std::vector<std::string> kLevel6 = {"--via", "Start", "--scene", "Level6"};

const std::string kIcons = "anim_Camera/Icons/";
const std::string kTrans = "anim_Camera/anim_Trans";
const std::string kHeart1 = "anim_Camera/anim_Trans/S1/arm_R/hand/string1/sprite_Heart1";
const std::string kHeart2 = "anim_Camera/anim_Trans/S2/arm_R/hand/string2/sprite_Heart2";

struct Beat {
    std::string ev, obj;
    json value;     // trigger name or active flag
    double offset;  // seconds of game time from the quest (before the prediction) or the resumption
};

std::vector<json> matching(const app::RunResult& r, const Beat& b) {
    return on(r, b.ev, b.obj, b.ev == "trigger" ? "name" : "value", b.value);
}

TEST(Level6, TheQuarrelInTurnsThenTheSecondBurstAndTheCloseShot) {
    auto r = run_game(kPlay, kLevel6);
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json quest = only(r, "call", "name", "Set_Quest_Unit");
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);

    const Beat before[] = {
        {"trigger", kTrans, "1", 0},
        {"trigger", kIcons + "icon_S2_TucGian", "1", 0},
        {"active", kIcons + "icon_S2_TucGian", false, 1.7},
        {"trigger", kIcons + "icon_S1_TucGian", "1", 3.2},
        {"active", kIcons + "icon_S1_TucGian", false, 4.9},
        {"active", kIcons + "icon_S2_TucGian", true, 5.9},
        {"trigger", kIcons + "icon_S1_Buon", "1", 6.9},
        {"trigger", kTrans, "2", 9.4},
        {"active", kHeart1 + "/ex_Heart1", true, 9.7},
        {"trigger", kIcons + "icon_S2_HaHa", "1", 10.0},
    };
    for (const Beat& b : before) {
        auto all = matching(r, b);
        ASSERT_FALSE(all.empty()) << b.obj << " " << b.value;
        expect_after(all.front(), quest, b.offset, gt, b.obj.c_str());
    }
    // The angry boy's icon comes back once, fired again as it reappears.
    EXPECT_EQ(on(r, "trigger", kIcons + "icon_S2_TucGian").size(), 2u);
    EXPECT_EQ(on(r, "active", kIcons + "icon_S2_TucGian", "value", false).size(), 2u);

    const Beat after[] = {
        {"active", kIcons + "icon_S2_HaHa", false, 1.7},
        {"active", kHeart2 + "/ex_Heart2", true, 6.2},
        {"trigger", "anim_Camera", "6", 7.2},
        {"int", "Manager_Canvas/Camera_Rig", 0, 7.2},
    };
    for (const Beat& b : after) {
        auto all = matching(r, b);
        ASSERT_EQ(all.size(), 1u) << b.obj << " " << b.value;
        expect_after(all.front(), resume, b.offset, gt, b.obj.c_str());
    }
    EXPECT_TRUE(on(r, "trigger", "anim_Camera", "name", "A6").empty());
    EXPECT_TRUE(events(r, "int", "value", 6).empty());  // a wide screen gets no start framing

    // His balloon meets the cactus and they make up: the first picture.
    json result = only(r, "result");
}

TEST(Level6, NarrowScreenFramesAtTheStartAndClosesInWithItsOwnShot) {
    auto r = run_game("until predict open=true within 30\ntap btn_Sad\nuntil result within 30\nexpect Insight 0\n",
                      {"--via", "Start", "--scene", "Level6", "--aspect", "4:3"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto rig = on(r, "int", "Manager_Canvas/Camera_Rig");
    ASSERT_EQ(rig.size(), 2u);
    EXPECT_EQ(rig[0]["value"], 6);
    EXPECT_EQ(rig[1]["value"], 0);
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "A6");
    EXPECT_EQ(frame(shot[0]), frame(rig[1]));
    EXPECT_EQ(only(r, "result")["right"], false);
}

// What the trace does not show: sprite switches and positions.
class Level6Live : public test_support::LiveLevel {
protected:
    Level6Live() : LiveLevel("Level6") {}

    // Frame by frame over `seconds`: the left leg's turns while `who` goes sideways, and
    // the largest turn of either leg (degrees) while it stands.
    struct Steps {
        float forward = 0, back = 0, standing = 0;
        int moving = 0;
    };
    Steps watch(const std::string& who, double seconds) {
        Steps s;
        for (long i = 0, n = std::lround(seconds / kLiveFrame); i < n; ++i) {
            float x = at(who).transform().local_position().x;  // in the story, not on screen
            rt.frame(kLiveFrame);
            float left = at(who + "/leg_L").transform().euler_angles().z;
            float right = at(who + "/leg_R").transform().euler_angles().z;
            if (std::abs(at(who).transform().local_position().x - x) > 1e-4f) {
                ++s.moving;
                s.forward = std::max(s.forward, left);
                s.back = std::min(s.back, left);
            } else {
                s.standing = std::max({s.standing, std::abs(left), std::abs(right)});
            }
        }
        return s;
    }
};

TEST_F(Level6Live, LegsStepWhileEachChildWalksAndRestWhileTheyStand) {
    const std::string boy = "anim_Camera/anim_Trans/S2", girl = "anim_Camera/anim_Trans/S1";
    Steps in = watch(boy, 2.5);  // his walk in, up to the quest
    EXPECT_GT(in.moving, 100);
    EXPECT_GT(in.forward, 20.0f);
    EXPECT_LT(in.back, -20.0f);
    EXPECT_LT(in.standing, 0.5f);
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    Steps to_him = watch(girl, 25.0);  // through her walk over to him, to the end
    EXPECT_GT(to_him.moving, 90);
    EXPECT_GT(to_him.forward, 20.0f);
    EXPECT_LT(to_him.back, -20.0f);
    EXPECT_LT(to_him.standing, 0.5f);
}

TEST_F(Level6Live, HeartsStopDrawingButStayOnAndTheBoysIconsFollowHim) {
    auto heart1 = at(kHeart1).get_component<engine::SpriteRenderer>();
    ASSERT_TRUE(heart1);
    // Placed apart in the scene (the second higher), the boy's two icons meet over him in the first frame.
    EXPECT_NE(pos(kIcons + "icon_S2_HaHa").x, pos("anim_Camera/anim_Trans/S2/Target_Icon").x);
    EXPECT_NE(pos(kIcons + "icon_S2_HaHa").y, pos(kIcons + "icon_S2_TucGian").y);
    // Target_Icon runs before the animations of the frame, so they trail his walk a little.
    run(1.0);
    EXPECT_NEAR(pos(kIcons + "icon_S2_TucGian").x, pos("anim_Camera/anim_Trans/S2/Target_Icon").x, 0.2);
    run(1.5);  // he has stopped
    engine::Vec3 anchor = pos("anim_Camera/anim_Trans/S2/Target_Icon");
    engine::Vec3 one = pos(kIcons + "icon_S2_TucGian"), two = pos(kIcons + "icon_S2_HaHa");
    EXPECT_FLOAT_EQ(one.x, anchor.x);
    EXPECT_FLOAT_EQ(two.x, anchor.x);
    EXPECT_FLOAT_EQ(two.y, one.y);
    EXPECT_NE(one.y, anchor.y);  // they keep the first icon's own height
    run(10.0);  // just past the first burst (quest at 2.5 s, burst 9.7 s later)
    EXPECT_FALSE(heart1->enabled());
    EXPECT_TRUE(at(kHeart1).active_in_hierarchy());
    EXPECT_TRUE(at(kHeart1 + "/ex_Heart1").active_in_hierarchy());
    EXPECT_TRUE(at(kHeart2).get_component<engine::SpriteRenderer>()->enabled());
}

}  // namespace
