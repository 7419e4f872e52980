// The headless runner end to end on the demo scene: scripts, the trace, failures that name
// their line, and the saved key surviving into the next run.
#include <gtest/gtest.h>

#include "app/script.h"
#include "support/run_game.h"

using test_support::events;
using test_support::first;
using test_support::run_game;

namespace {

TEST(Headless, DemoSceneSequenceAnimatorEventButtonAndSavedKey) {
    auto r = run_game(
        "set Demo_Taps 4\n"
        "# the first bounce event lands 0.8 s in\n"
        "until text obj=Canvas/text_Status \"value=bounces: 1\" within 1\n"
        "tap btn_Tap\n"
        "expect Demo_Taps 5\n"
        "wait 3\n",
        {"--scene", "Demo"});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_TRUE(first(r, "scene", "name", "Demo"));
    EXPECT_TRUE(first(r, "seq", "name", "Bounce_Loop"));
    EXPECT_TRUE(first(r, "click", "obj", "Canvas/btn_Tap"));
    EXPECT_TRUE(first(r, "text", "value", "taps saved: 5"));
    // Each bounce: a game wait of 1 s and a real wait of 0.5 s, so triggers come 1.5 s apart.
    auto triggers = events(r, "trigger", "obj", "Demo");
    ASSERT_GE(triggers.size(), 3u);
    EXPECT_NEAR(triggers[1]["t"].get<double>() - triggers[0]["t"].get<double>(), 1.5, 1e-6);
    for (auto& e : r.events) {
        EXPECT_TRUE(e.contains("f") && e.contains("t") && e.contains("gt") && e.contains("ev")) << e.dump();
    }
}

TEST(Headless, FailingCommandsNameTheirLine) {
    struct Case {
        std::string script, expected;
        int code;
    };
    const std::vector<Case> cases = {
        {"wait 0.1\ntap nobody\n", "line 2", 1},
        {"expect Demo_Taps 9\n", "is absent, expected 9", 1},
        {"until nothing_ever within 0.2\n", "no matching 'nothing_ever'", 1},
        {"wait soon\n", "line 1: wait needs SECONDS", 2},
        {"dance\n", "unknown command 'dance'", 2},
    };
    for (auto& c : cases) {
        auto r = run_game(c.script, {"--scene", "Demo"});
        EXPECT_EQ(r.exit_code, c.code) << c.script;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << c.script << " -> " << r.message;
    }
}

TEST(Headless, FramesOptionStopsTheRun) {
    auto r = run_game("", {"--scene", "Demo", "--frames", "30"});
    EXPECT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(r.frames, 30);
}

}  // namespace
