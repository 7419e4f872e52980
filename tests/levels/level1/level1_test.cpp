// Level 1, the diamond: the timeline's seven quests in order, each with its own step; S6's first
// arrival and the delayed calls it sets going; the betrayal walk's arrival starting Set_Buon and
// what follows the choice; and (live) S6 mirrored for its walks off and back, the last walk a
// stroll at 1 unit a second.
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/level1/Level1.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

std::string w(const std::string& name) { return "anim_Camera/" + name; }

app::RunResult play_level1() {
    return run_game("until predict open=true within 60\nwait 1\ntap btn_Sad\nuntil result within 30\n",
                    {"--via", "Start", "--scene", "Level1"});
}

TEST(Level1, SevenQuestsInOrderEachWithItsOwnStep) {
    auto r = play_level1();
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto quests = events(r, "call", "name", "Set_Quest_Unit");
    ASSERT_EQ(quests.size(), 7u);
    struct Step {
        const char* obj;
        bool value;
    };
    // What each quest switches on and off, quest 1 first.
    const std::vector<std::vector<Step>> steps = {
        {{"s1", false}, {"icon_Yeu", false}, {"s3", true}},
        {{"s6", true}},
        {{"icon_Yeu_S4", false}},
        {{"bg_Out1", false}},
        {{"bg_Out2", false}},
        {{"s3", false}, {"s2", true}},
        {{"icon_KhinhBi", false}, {"s6", true}},
    };
    for (size_t q = 0; q < steps.size(); ++q)
        for (const Step& s : steps[q]) {
            bool found = false;
            for (auto& e : on(r, "active", w(s.obj), "value", s.value)) found |= frame(e) == frame(quests[q]);
            EXPECT_TRUE(found) << "quest " << q + 1 << " sets " << s.obj << " " << s.value;
        }
    EXPECT_EQ(frame(only_on(r, "trigger", w("s3"), "name", "1")), frame(quests[0]));
    auto walks = on(r, "trigger", w("s6"), "name", "1");  // in, off, back
    ASSERT_EQ(walks.size(), 3u);
    EXPECT_EQ(frame(walks[0]), frame(quests[1]));
    EXPECT_EQ(frame(walks[2]), frame(quests[6]));
}

TEST(Level1, ArrivalsSetTheDelayedStepsGoingAndTheBetrayalWalkStartsSetBuon) {
    auto r = play_level1();
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json scene = asset_json("scenes/Level1.json");
    const double delay_step1 = root_object(scene, "Level1")["components"][0]["time_Delay_S6_Step1"];
    auto stops = on(r, "trigger", w("s6"), "name", "2");
    ASSERT_EQ(stops.size(), 2u);  // the first walk's end and the betrayal walk's
    const json& first = stops[0];
    expect_after(only(r, "call", "name", "Delay_icon_KhinhBi"), first, 0.2, gt, "the sneer");
    expect_after(only(r, "call", "name", "Delay_Yeu_S4"), first, 0.4, gt, "S4 dazzled");
    expect_after(only(r, "call", "name", "Delay_S6_Step1"), first, delay_step1, gt, "the walk off");
    expect_after(only(r, "call", "name", "Delay_Icon_YeuS4"), only(r, "call", "name", "Delay_Yeu_S4"), 2.7, gt, "the hearts");
    EXPECT_EQ(frame(only_on(r, "trigger", w("S4"), "name", "4")), frame(only(r, "call", "name", "Delay_Yeu_S4")));
    // The walk off ends with S6 switched off, before it comes back.
    auto s6_off = on(r, "active", w("s6"), "value", false);
    ASSERT_FALSE(s6_off.empty());
    EXPECT_GT(frame(s6_off[0]), frame(only(r, "call", "name", "Delay_S6_Step1")));
    EXPECT_LT(frame(s6_off[0]), frame(events(r, "call", "name", "Set_Quest_Unit").back()));

    json buon = only(r, "seq", "name", "Set_Buon");
    EXPECT_EQ(frame(buon), frame(stops[1]));
    expect_after(only(r, "predict", "open", true), buon, 0.2 + 1.5 + 1.9, gt, "the prediction in Set_Buon");
    json resume = only(r, "predict", "open", false);
    struct After {
        const char* obj;
        const char* trigger;
        double seconds;
    };
    for (const After& a : {After{"S4", "6", 1.0}, After{"s2", "2", 2.8}, After{"s6", "4", 4.6}, After{"s2", "3", 9.1}})
        expect_after(only_on(r, "trigger", w(a.obj), "name", a.trigger), resume, a.seconds, gt, a.obj);
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "1");
    expect_after(shot[0], resume, 4.6, gt, "the close-up");
    // S4's own animation hides her diamond, through its companion.
    json gone = only_on(r, "active", w("S4/rig/arm_R/hand/ig_Dimond"), "value", false);
    EXPECT_GT(frame(gone), frame(only_on(r, "trigger", w("S4"), "name", "6")));
    EXPECT_LT(frame(gone), frame(only(r, "result")));
    EXPECT_EQ(only(r, "result")["right"], true);
}

class Level1Live : public test_support::LiveLevel {
protected:
    Level1Live() : LiveLevel("Level1") {}
    engine::Transform& s6() { return at(w("s6")).transform(); }
    float mark_x(const char* m) { return at(w(m)).transform().world_position().x; }
};

TEST_F(Level1Live, S6IsMirroredForItsWalksOffAndBackAndStrollsOffAtOneUnitASecond) {
    run_until("call", "name", "Delay_S6_Step1");
    EXPECT_LT(std::abs(s6().world_position().x - mark_x("s6_Point2")), 0.1f);  // the first walk ended at its mark
    EXPECT_FLOAT_EQ(s6().local_scale().x, -0.8f);
    run(3.0);  // walked off (7.4 units at 3 a second) and switched off
    EXPECT_FALSE(at(w("s6")).active_self());
    run_until("seq", "name", "Set_Buon");
    EXPECT_FLOAT_EQ(s6().local_scale().x, -0.8f);  // came back still turned
    EXPECT_LT(std::abs(s6().world_position().x - mark_x("s6_Betray_Point2")), 0.1f);
    run_until("predict", "open", true);
    rt.input().queue_tap_on("btn_Sad");
    run_until("trigger", "name", "4");
    EXPECT_FLOAT_EQ(s6().local_scale().x, 0.8f);
    run(2.6);  // past the close-up, which moves the whole world for 2.5 s
    float from = s6().world_position().x;
    run(2.0);
    EXPECT_NEAR(s6().world_position().x - from, 2.0f, 2 * kLiveFrame);  // speed_s6 is 3 in the scene
    EXPECT_EQ(s6().world_position().z, 0.0f);
}

}  // namespace
