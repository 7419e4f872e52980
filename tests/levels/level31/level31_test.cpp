// Level 31 has no story: its timeline plays its animations, its quest unit reaches no script
// (the dispatcher knows levels 1 to 30), and the scene never asks for a prediction or a result
// nor moves the play on, however long the player stays.
#include <gtest/gtest.h>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

TEST(Level31, PlaysItsTimelineAndNothingElse) {
    auto r = run_game("wait 20\nexpect Count_Play 0\nexpect Level_Current 0\n", {"--via", "Start", "--scene", "Level31"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    long loaded = frame(only(r, "scene", "name", "Level31"));

    EXPECT_TRUE(events(r, "predict").empty());
    EXPECT_TRUE(events(r, "result").empty());
    EXPECT_TRUE(events(r, "call", "name", "Set_Quest_Unit").empty());
    EXPECT_TRUE(events(r, "seq", "name", "Set_1").empty());
    for (const char* key : {"Count_Play", "Level_Current"})
        for (auto& e : events(r, "pref", "key", key)) EXPECT_LT(frame(e), loaded) << key << " written in the level: " << e.dump();

    // The timeline's animation units all played, in order.
    std::vector<std::string> played;
    for (auto& e : events(r, "trigger"))
        if (e["obj"] == "clouds" || e["obj"] == "fireflies" || e["obj"] == "cat") played.push_back(e["obj"]);
    EXPECT_EQ(played, (std::vector<std::string>{"clouds", "fireflies", "cat", "cat"}));
}

TEST(Level31, LoadsStraightWithoutTheStartScreen) {
    // Loaded directly, with no director and no services: it still plays its timeline and
    // waits for the player, and nothing fails.
    auto r = run_game("wait 10\n", {"--scene", "Level31"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_TRUE(events(r, "error").empty());
    EXPECT_FALSE(events(r, "trigger", "obj", "cat").empty());
    EXPECT_TRUE(events(r, "predict").empty());
}

}  // namespace
