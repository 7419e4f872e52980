// Level 8, the tree-house treasure: every jump lands before its body is switched back to
// kinematic (a kinematic body moves on with the velocity it has, so a jumper caught in the
// air would float away), each on the surface the story needs (the deck, the lawn, the deck);
// Set_2 starts once, since no animation event calls Trans_Level8.Step1; and the hook itself
// starts it again when called.
#include <gtest/gtest.h>

#include "game/levels/level8/Trans_Level8.h"
#include "support/level_runs.h"
#include "support/live_level.h"

namespace {

using namespace level_runs;
using test_support::run_game;

TEST(Level8, EveryJumpHasLandedWhenItsBodyTurnsKinematicAgain) {
    auto r = run_game("until predict open=true within 90\ntap btn_Happy\nuntil result within 60\n",
                      {"--via", "Start", "--scene", "Level8"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto bodies = events(r, "body");
    ASSERT_EQ(bodies.size(), 6u);  // three jumps, each a take-off and a landing
    struct Jump {
        const char* who;
        double landing_y;  // the body's centre standing on the surface it lands on
    };
    // The boy (3.08 tall) onto the deck (top -0.5), down on the lawn (top -3.4); the girl
    // (2.44 tall) onto the deck.
    const Jump jumps[] = {{"anim_Camera/s2", -0.5 + 1.54}, {"anim_Camera/s2", -3.4 + 1.54}, {"anim_Camera/s1", -0.5 + 1.22}};
    for (size_t i = 0; i < 3; ++i) {
        const json& off = bodies[2 * i];
        const json& on_ground = bodies[2 * i + 1];
        EXPECT_EQ(off["obj"], jumps[i].who);
        EXPECT_EQ(off["type"], "dynamic");
        EXPECT_EQ(on_ground["obj"], jumps[i].who);
        EXPECT_EQ(on_ground["type"], "kinematic");
        EXPECT_NEAR(on_ground["vel"][0].get<double>(), 0, 0.01) << "jump " << i;
        EXPECT_NEAR(on_ground["vel"][1].get<double>(), 0, 0.01) << "jump " << i;
        EXPECT_NEAR(on_ground["pos"][1].get<double>(), jumps[i].landing_y, 0.05) << "jump " << i;
    }
    EXPECT_EQ(events(r, "seq", "name", "Set_2").size(), 1u);
    EXPECT_EQ(events(r, "seq", "name", "Set_9").size(), 1u);
    EXPECT_EQ(only(r, "result")["right"], true);
}

class Level8Live : public test_support::LiveLevel {
protected:
    Level8Live() : LiveLevel("Level8") {}
};

TEST_F(Level8Live, TheHookStartsSet2) {
    run_until("seq", "name", "Set_2");
    size_t before = seen.size();
    at("anim_Camera/anim_Trans").get_component<game::Trans_Level8>()->Step1();
    size_t starts = 0;
    for (size_t i = before; i < seen.size(); ++i)
        if (seen[i]["ev"] == "seq" && seen[i]["name"] == "Set_2") ++starts;
    EXPECT_EQ(starts, 1u);
}

}  // namespace
