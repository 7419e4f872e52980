// Level 17, the ice-cream story: quest 1 only, the exchange after the prediction in its order
// and times, the ending that matches the level data, the background's glide, and legs that
// step exactly while a friend moves over the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level17/Level17.h"
#include "support/level_runs.h"
#include "support/live_level.h"
#include "support/walking_legs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

struct Step {
    const char* character;  // object below Characters/
    const char* trigger;
    double after_resume;    // seconds of game time after the story resumed
};

// Third, second, third, third, first, second, second, first, first.
const Step kExchange[] = {
    {"anim_S2_2", "2", 0.1}, {"anim_S2_1", "2", 1.1}, {"anim_S2_2", "3", 1.3}, {"anim_S2_2", "1", 1.5},
    {"anim_S2", "2", 2.0},   {"anim_S2_1", "3", 2.3}, {"anim_S2_1", "1", 2.5}, {"anim_S2", "3", 3.3},
    {"anim_S2", "1", 3.5},
};

struct EndingCase {
    const char* tap;
    bool right;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.tap; }

class Level17Story : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Level17Story, ExchangeInOrderThenTheHappyEndingItAsksToPredict) {
    auto r = run_game(kToPrediction + "wait 3\ntap " + GetParam().tap + "\nuntil result within 15\n", level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json story = only(r, "seq", "name", "Set_1");
    json resume = only(r, "predict", "open", false);

    // Quest 1 starts all three at once, and the background's glide.
    for (const char* c : {"anim_S2", "anim_S2_1", "anim_S2_2"}) {
        auto first = on(r, "trigger", std::string("Characters/") + c);
        ASSERT_FALSE(first.empty()) << c;
        EXPECT_EQ(first.front()["name"], "1");
        EXPECT_EQ(frame(first.front()), frame(story));
    }
    // After the prediction: the nine triggers in order, each at its time.
    std::vector<json> later;
    for (auto& e : events(r, "trigger"))
        if (e["obj"].get<std::string>().rfind("Characters/", 0) == 0 && frame(e) > frame(resume)) later.push_back(e);
    ASSERT_EQ(later.size(), std::size(kExchange));
    for (size_t i = 0; i < later.size(); ++i) {
        EXPECT_EQ(later[i]["obj"], std::string("Characters/") + kExchange[i].character) << i;
        EXPECT_EQ(later[i]["name"], kExchange[i].trigger) << i;
        expect_after(later[i], resume, kExchange[i].after_resume, gt, kExchange[i].character);
    }
    // 3.2 s after the last one the result; the story played the friends sharing (choice 1).
    json result = only(r, "result");
    expect_after(result, later.back(), 3.2, gt, "result 3.2 s after the last trigger");
    EXPECT_EQ(result["right"], GetParam().right);
    EXPECT_FALSE(on(r, "active", "Characters/anim_S2_2/cone_gift", "value", true).empty());
    EXPECT_EQ(on(r, "active", "Characters/anim_S2_2/tears").back()["value"], false);
    for (const char* c : {"anim_S2", "anim_S2_1", "anim_S2_2"})
        EXPECT_FALSE(on(r, "active", std::string("Characters/") + c + "/heart", "value", true).empty()) << c;
}

INSTANTIATE_TEST_SUITE_P(Choices, Level17Story, ::testing::Values(EndingCase{"btn_Happy", true}, EndingCase{"btn_Sad", false}));

TEST(Level17Quest, AnyIndexButOneLeavesTheSceneUntouched) {
    std::string scene = level17_with([](json& s) {
        root_object(s, "Control_Level")["children"][0]["children"][1]["components"][0]["design"]["index_Quest"] = 2;
    });
    auto r = run_game(kIntoLevel + "wait 8\n", level17_first({}, {{"scenes/Level17.json", scene}}));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(events(r, "call", "name", "Set_Quest_Unit").size(), 1u);
    EXPECT_TRUE(events(r, "seq", "name", "Set_1").empty());
    EXPECT_TRUE(events(r, "predict").empty());
    for (auto& e : events(r, "trigger")) EXPECT_NE(e["obj"].get<std::string>().rfind("Characters/", 0), 0u) << e.dump();
}

// The background mover needs the live scene: positions are not in the trace.
class Level17Live : public test_support::LiveLevel {
protected:
    Level17Live() : LiveLevel("Level17") {}
    float bg_x() { return rt.world().find("bg")->transform().world_position().x; }
};

TEST_F(Level17Live, BackgroundGlidesToItsMarkAndStays) {
    float start = bg_x();
    run_until("call");  // quest 1, handed to the level script
    EXPECT_FLOAT_EQ(bg_x(), start);  // nothing moves before the story starts
    float speed = rt.world().find("Level17")->get_component<game::Level17>()->speedMove;
    ASSERT_GT(speed, 0);
    run(1.0);
    EXPECT_NEAR(start - bg_x(), speed * 1.0, speed * 2 * kFrame);
    run(3.0);  // past the mark's time, before the prediction
    EXPECT_LT(std::abs(bg_x() - rt.world().find("point1")->transform().world_position().x), 0.1f);
    float arrived = bg_x();
    run(1.0);
    EXPECT_FLOAT_EQ(bg_x(), arrived);  // stopped for good
    EXPECT_EQ(rt.world().find("bg")->transform().world_position().z, 0.0f);
}

TEST_F(Level17Live, LegsStepExactlyWhileTheFriendsMoveOverTheGround) {
    run_until("call");  // quest 1: the walk and the glide start
    using test_support::Walker;
    Walker bear{"anim_S2", {}, {}}, bunny{"anim_S2_1", {}, {}}, chick{"anim_S2_2", {}, {}};
    auto sample = [&](std::vector<Walker*> ws) {
        for (Walker* w : ws) {
            std::string c = "Characters/" + w->name;
            w->ground_x.push_back(rt.world().find(c)->transform().world_position().x - bg_x());
            w->leg.push_back(rt.world().find(c + "/leg_L")->transform().euler_angles().z);
        }
    };
    // Samples every frame until `ev` arrives (at most 30 s).
    auto sample_until = [&](const char* ev, std::vector<Walker*> ws) {
        for (size_t from = seen.size(), n = 0; n < 30 * 60; ++n) {
            sample(ws);
            rt.frame(kFrame);
            for (size_t i = from; i < seen.size(); ++i)
                if (seen[i]["ev"] == ev) return;
            from = seen.size();
        }
        FAIL() << "no " << ev;
    };
    // The walk in place to the prediction; the chick's part ends there (its sobs shake it).
    sample_until("predict", {&bear, &bunny, &chick});
    test_support::expect_steps_exactly_while_moving(chick, 3);
    // After the choice, the bear's and the bunny's strides up to a friend.
    rt.input().queue_tap_on("btn_Happy");
    sample_until("result", {&bear, &bunny});
    for (const Walker* w : {&bear, &bunny}) test_support::expect_steps_exactly_while_moving(*w, 3);
}

}  // namespace
