// Level 9, the bench told twice: the camera's shots by screen shape (the rig, reached as the
// controller's first child, cleared only on narrow screens before the close cut) and (live)
// what the trace does not show: the walk up to the bench ends at its mark, a seated girl is
// taken apart down to her bench, the second girl's dip after the choice and the camera's two
// saved places.
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

const std::string kRig = "Manager_Canvas/Camera_Rig";
const std::string kPlay = "until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil result within 30\n";

std::vector<int> set9(const app::RunResult& r) {
    std::vector<int> out;
    for (auto& e : on(r, "int", "anim_Camera", "name", "Set9")) out.push_back(e["value"]);
    return out;
}

TEST(Level9, CameraShotsByScreenShape) {
    struct Case {
        const char* aspect;
        std::vector<int> set9;
        const char* zoom;
        std::vector<int> rig;  // "D_Int_6_15" on the rig, in order
    };
    const Case cases[] = {
        {"16:9", {2, 1, 0}, "9", {0}},
        {"4:3", {4, 3, 0}, "A9", {9, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        auto r = run_game(kPlay, {"--via", "Start", "--scene", "Level9", "--aspect", c.aspect});
        ASSERT_EQ(r.exit_code, 0) << r.message;
        EXPECT_EQ(set9(r), c.set9);
        json resume = only(r, "predict", "open", false);
        auto ints = on(r, "int", "anim_Camera", "name", "Set9");
        ASSERT_EQ(ints.size(), 3u);
        expect_after(ints[0], resume, 0.05 + 0.3, gt, "the close cut");
        expect_after(ints[1], resume, 0.05 + 0.3 + 0.2 + 1.1 + 0.3, gt, "the cut back");
        json zoom = only_on(r, "trigger", "anim_Camera", "name", c.zoom);
        EXPECT_EQ(frame(zoom), frame(ints[2]));
        std::vector<int> rig;
        for (auto& e : on(r, "int", kRig, "name", "D_Int_6_15")) rig.push_back(e["value"]);
        EXPECT_EQ(rig, c.rig);
    }
}

class Level9Live : public test_support::LiveLevel {
protected:
    Level9Live() : LiveLevel("Level9") {}
    static std::string story(const std::string& p) { return "anim_Camera/anim_Trans/" + p; }
    engine::Vec3 at_story(const std::string& p) { return pos(story(p)); }
    // Which of a seated figure's direct children still draw.
    std::vector<bool> drawn(const std::string& figure) {
        std::vector<bool> out;
        engine::Transform& t = at(story(figure)).transform();
        for (int i = 0; i < t.child_count(); ++i)
            if (auto* s = t.child(i).game_object().get_component<engine::SpriteRenderer>()) out.push_back(s->enabled());
        return out;
    }
};

TEST_F(Level9Live, WalksTakingApartTheDipAndTheSavedCameraPlaces) {
    run_until("seq", "name", "Set_1");
    run(4.0 + 2.5 + 0.1);
    EXPECT_LT(engine::distance(at_story("s6").xy(), at_story("point_S6_1").xy()), 0.1f);  // in time for step 3
    EXPECT_EQ(at_story("s6").z, 0.0f);

    std::vector<bool> before = drawn("s2");
    ASSERT_GT(before.size(), 2u);
    for (bool d : before) EXPECT_TRUE(d);
    run_until("trigger", "obj", story("s2_1/anim_S2_1"));
    std::vector<bool> after = drawn("s2");
    EXPECT_TRUE(after.front());  // the bench stays
    for (size_t i = 1; i < after.size(); ++i) EXPECT_FALSE(after[i]) << i;
    EXPECT_TRUE(at(story("s2_1")).active_self());
    EXPECT_TRUE(at(story("s2_1/anim_S2_1/arm_R/hand/heart_S2_1")).active_self());

    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Happy");
    run_until("predict", "open", false);
    const float mark_y = at_story("point_S1_1").y;
    run(0.05 + 0.1);
    EXPECT_NEAR(at_story("s1_1").y, mark_y - 0.07f, 1e-4);
    run(0.3);
    EXPECT_NEAR(at_story("s1_1").y, at_story("point_S1_1").y, 1e-4);  // both under the close cut's scale now
    engine::Transform& cam = at("Manager_Canvas/Camera_Rig/Main Camera").transform();
    EXPECT_EQ(cam.world_position().x, pos("trans_Save_Camera").x);
    EXPECT_EQ(cam.world_position().y, pos("trans_Save_Camera").y);
    run(0.2 + 1.1 + 0.3 + 0.1);
    EXPECT_FALSE(at(story("s5")).active_self());
    EXPECT_FALSE(at(story("s1_1")).active_self());
    EXPECT_EQ(cam.world_position().x, pos("trans_Save_Start").x);
    EXPECT_EQ(cam.world_position().y, pos("trans_Save_Start").y);
}

}  // namespace
