// Level 25, the walk to school: the three walkers go only while their steps let them (no
// arrival test ends a walk), the boy's clips give his three things away in order before the
// prediction, and the close-up after the choice on a wide and on a narrow screen; each walker's
// legs step while it walks and rest while it stands, over a walk long enough to be one.
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/level25/Level25.h"
#include "support/level_runs.h"
#include "support/live_level.h"
#include "support/walking_legs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kPlay = "until predict open=true within 60\nwait 1\ntap btn_Happy\nuntil result within 30\n";
const std::string kWho = "anim_Camera/Characters/";

class Level25Live : public test_support::LiveLevel {
protected:
    Level25Live() : LiveLevel("Level25") {}
    float x(const char* who) { return pos(kWho + who).x; }
};

// Each walk lasts as long as its steps: from quest 1 to the prediction the teacher walks
// 3 + 3.5 + 3.5 + 3 s, the boy 3 × 3.7 + 3.2 s and the girl 0.6 s more; nobody reaches the
// gate, so each has gone exactly speed × that time, and nothing moves while the panel is open.
TEST_F(Level25Live, WalkersGoOnlyWhileTheirStepsLetThem) {
    run_until("call");  // quest 1
    float speed = at("Level25").get_component<game::Level25>()->speed;
    ASSERT_GT(speed, 0);
    struct Walker {
        const char* who;
        double seconds;
        float start = 0;
    } walkers[] = {{"s2", 13.0}, {"s1", 14.3}, {"s4", 14.9}};
    for (auto& w : walkers) w.start = x(w.who);
    run_until("predict", "open", true);
    for (auto& w : walkers) {
        EXPECT_NEAR(x(w.who) - w.start, speed * w.seconds, speed * 3 * kLiveFrame) << w.who;
        EXPECT_GT(std::abs(pos("anim_Camera/point_Target").x - x(w.who)), 0.5f) << w.who << " never reaches the gate";
        EXPECT_EQ(pos(kWho + w.who).z, 0.0f);
    }
    float s4 = x("s4");
    run(3);
    EXPECT_FLOAT_EQ(x("s4"), s4);  // frozen on the panel
}

TEST_F(Level25Live, LegsStepOnTheLongWalkToSchoolAndRestAtTheStops) {
    using test_support::Walker;
    Walker walkers[] = {{"s1", {}, {}}, {"s2", {}, {}}, {"s4", {}, {}}};
    run_until("call");  // quest 1
    for (size_t from = seen.size(), n = 0; n < 60 * 60; ++n) {
        for (Walker& w : walkers) {
            w.ground_x.push_back(x(w.name.c_str()));
            float leg = at(kWho + w.name + "/rig/leg_L").transform().euler_angles().z;
            w.leg.push_back(leg > 180 ? leg - 360 : leg);
        }
        rt.frame(kLiveFrame);
        bool open = false;
        for (size_t i = from; i < seen.size(); ++i) open |= seen[i]["ev"] == "predict" && seen[i]["open"] == true;
        from = seen.size();
        if (open) break;
    }
    for (const Walker& w : walkers) {
        test_support::expect_steps_exactly_while_moving(w, 3);
        // Several screens of meadow go by, not a shuffle on the spot.
        EXPECT_GT(w.ground_x.back() - w.ground_x.front(), 15.0f) << w.name;
    }
}

TEST(Level25, TheBoyGivesBookMusicAndArtInTurnBeforeThePrediction) {
    auto r = run_game(kPlay, {"--via", "Start", "--scene", "Level25"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json predict = only(r, "predict", "open", true);
    long last = -1;
    for (const char* thing : {"s1/rig/arm_L/hand/book", "s1/rig/body/music", "s1/rig/arm_R/hand/art"}) {
        auto gone = on(r, "active", kWho + thing, "value", false);
        ASSERT_EQ(gone.size(), 1u) << thing;
        EXPECT_GT(frame(gone[0]), last) << thing;
        EXPECT_LT(frame(gone[0]), frame(predict)) << thing;
        last = frame(gone[0]);
        EXPECT_TRUE(on(r, "active", kWho + thing, "value", true).empty()) << thing;
    }
}

struct Screen {
    const char* aspect;
    const char* ev;  // what the close-up fires on anim_Camera
};

class Level25CloseUp : public ::testing::TestWithParam<Screen> {};

TEST_P(Level25CloseUp, ComesAfterTheChoiceByScreenShape) {
    auto r = run_game(kPlay, {"--via", "Start", "--scene", "Level25", "--aspect", GetParam().aspect});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json resume = only(r, "predict", "open", false);
    auto shots = on(r, GetParam().ev, "anim_Camera");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0][std::string(GetParam().ev) == "int" ? "value" : "name"],
              std::string(GetParam().ev) == "int" ? json(25) : json("25"));
    expect_after(shots[0], resume, 2.8, gt, "the close-up 2.8 s after the story resumed");
    EXPECT_EQ(only(r, "result")["right"], true);
}

INSTANTIATE_TEST_SUITE_P(Screens, Level25CloseUp,
                         ::testing::Values(Screen{"16:9", "trigger"}, Screen{"4:3", "int"}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return i.index == 0 ? "Wide" : "Narrow"; });

}  // namespace
