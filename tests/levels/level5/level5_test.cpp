// Level 5, too shy and too proud: which arrival starts which sequence, the sky's four steps as
// the walks begin, the scene's speed and marks that let each meeting walk arrive before its walk
// back is ordered (and the stall when they do not), and (live) the end walks, which stand still
// on the prediction panel and end at their marks.
#include <gtest/gtest.h>

#include <cmath>

#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kS1 = "anim_Camera/S1";
const std::string kS2 = "anim_Camera/S2";
const std::string kToResult = "until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil result within 30\n";

std::vector<std::string> level5(const std::string& assets = "") {
    std::vector<std::string> a = {"--via", "Start", "--scene", "Level5"};
    if (!assets.empty()) a.insert(a.end(), {"--assets", assets});
    return a;
}

TEST(Level5, EachArrivalStartsItsSequenceAndTheSkyFollowsTheWalks) {
    auto r = run_game(kToResult, level5());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json set2 = only(r, "seq", "name", "Set_2");
    json set3 = only(r, "seq", "name", "Set_3");
    // S1 back at its start place ("10") starts Set_2; S2 back at its own ("7") starts Set_3.
    EXPECT_EQ(frame(only_on(r, "trigger", kS1, "name", "10")), frame(set2));
    EXPECT_EQ(frame(only_on(r, "trigger", kS2, "name", "7")), frame(set3));
    // Each meeting walk arrives ("7" for S1, the first "8" for S2) before its walk back is
    // ordered ("9", "10").
    EXPECT_LT(frame(only_on(r, "trigger", kS1, "name", "7")), frame(only_on(r, "trigger", kS1, "name", "9")));
    auto s2_arrivals = on(r, "trigger", kS2, "name", "8");
    ASSERT_EQ(s2_arrivals.size(), 2u);  // at the meeting point, and at the end
    EXPECT_LT(frame(s2_arrivals[0]), frame(only_on(r, "trigger", kS2, "name", "10")));
    // The end walks arrive after the choice, S1's with "12".
    json resume = only(r, "predict", "open", false);
    EXPECT_GT(frame(only_on(r, "trigger", kS1, "name", "12")), frame(resume));
    EXPECT_GT(frame(s2_arrivals[1]), frame(resume));
    // The sky: "1" as S1 sets off, "2" as it turns back, "3" and "4" for S2's two walks.
    auto sky = on(r, "trigger", "anim_Camera/Sky");
    ASSERT_EQ(sky.size(), 4u);
    const std::pair<const std::string*, const char*> with[] = {{&kS1, "2"}, {&kS1, "9"}, {&kS2, "5"}, {&kS2, "10"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sky[i]["name"], std::to_string(i + 1));
        EXPECT_EQ(frame(sky[i]), frame(on(r, "trigger", *with[i].first, "name", with[i].second).front())) << i;
    }
    auto shot = on(r, "trigger", "anim_Camera");
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0]["name"], "5");
    expect_after(shot[0], resume, 0.4, gt, "the close-up 0.4 s after the story resumed");
}

// The guard on the scene's values: the walk to the meeting point has 2.5 s of game time before
// the walk back is ordered (S1: steps 4 to 9 of Set_1; S2: steps 6 to 11 of Set_2). Arriving
// means coming within 0.1 of the mark, and the first step is taken the frame after the order.
TEST(Level5Scene, EveryMeetingWalkArrivesBeforeItsWalkBackIsOrdered) {
    json scene = asset_json("scenes/Level5.json");
    json script = root_object(scene, "Level5")["components"][0];
    const double speed = script["speed_Move"];
    ASSERT_GT(speed, 0);
    json& world = root_object(scene, "anim_Camera");
    auto at = [&](const std::string& field) {
        std::string path = script[field];
        std::string name = path.substr(path.rfind('/') + 1);
        for (auto& o : world["children"])
            if (o["name"] == name) return std::make_pair(o["position"][0].get<double>(), o["position"][1].get<double>());
        ADD_FAILURE() << field << " not found under anim_Camera";
        return std::make_pair(0.0, 0.0);
    };
    struct Walk {
        const char* walker;
        const char* meeting;
        const char* start;  // where the walker stands when the walk is ordered
    };
    for (const Walk& w : {Walk{"trans_S1", "point_S1", "point_S1_Start"}, Walk{"trans_S2", "point_S2", "point_S2_Start"}}) {
        auto [x0, y0] = at(w.walker);
        auto [xs, ys] = at(w.start);
        EXPECT_LT(std::hypot(x0 - xs, y0 - ys), 0.1) << w.walker << " starts at its start place";
        auto [xm, ym] = at(w.meeting);
        double seconds = (std::hypot(xm - x0, ym - y0) - 0.1) / speed + 2 * kFrame;
        EXPECT_LT(seconds, 2.5) << w.walker << " needs " << seconds << " s to reach " << w.meeting;
    }
}

TEST(Level5Scene, AMeetingWalkTooSlowForItsTimeStallsTheStory) {
    std::string slow = [] {
        json s = asset_json("scenes/Level5.json");
        root_object(s, "Level5")["components"][0]["speed_Move"] = 2.0;  // S1 needs 2.95 s
        return s.dump(1);
    }();
    auto r = run_game("wait 30\n", level5(variant_assets("slow5", {{"scenes/Level5.json", slow}})));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_FALSE(on(r, "trigger", kS1, "name", "9").empty());  // the walk back was ordered
    EXPECT_TRUE(on(r, "trigger", kS1, "name", "7").empty());   // and S1 never reached S2
    EXPECT_TRUE(events(r, "seq", "name", "Set_2").empty());
    EXPECT_TRUE(events(r, "predict").empty());
}

class Level5Live : public test_support::LiveLevel {
protected:
    Level5Live() : LiveLevel("Level5") {}
    engine::Vec3 local(const std::string& name) { return at("anim_Camera/" + name).transform().local_position(); }
};

TEST_F(Level5Live, TheEndWalksStandStillOnThePanelAndEndAtTheirMarks) {
    run_until("predict", "open", true);
    engine::Vec3 s1 = local("S1"), s2 = local("S2");
    EXPECT_GT(s1.x, local("point_S1_Start").x);  // both have set off
    EXPECT_LT(s1.x, local("point_S1_End").x);
    EXPECT_LT(s2.x, local("point_S2_Start").x);
    run(1.0);
    EXPECT_EQ(local("S1").x, s1.x);
    EXPECT_EQ(local("S2").x, s2.x);
    rt.input().queue_tap_on("btn_Happy");
    run_until("result");
    EXPECT_LT(std::abs(local("S1").x - local("point_S1_End").x), 0.1f);
    EXPECT_LT(std::abs(local("S2").x - local("point_S2_End").x), 0.1f);
    EXPECT_EQ(at("anim_Camera/S1").transform().world_position().z, 0.0f);
}

}  // namespace
