// The headless runner end to end on the demo scene: scripts, the trace, failures that name
// their line, and the saved key surviving into the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/script.h"
#include "support/run_game.h"

using test_support::events;
using test_support::first;
using test_support::run_game;

namespace {

// Starts the saved key at 4, so the one tap must bring it to 5, both in the store and in the "taps
// saved: 5" text. The script waits for the first bounce before tapping, then runs on for 3 s so
// that later triggers can be timed.
TEST(Headless, DemoSceneSequenceAnimatorEventButtonAndSavedKey) {
    auto r = run_game(
        "set Demo_Taps 4\n"
        "# the first bounce event lands 0.8 s in\n"
        "until text obj=Canvas/text_Status \"value=bounces: 1\" within 1\n"
        "tap btn_Tap\n"
        "expect Demo_Taps 5\n"
        "wait 3\n",
        {"--scene", "Demo"});
    // Stops here on failure, with the runner's message, since the events of a failed run would
    // only add noise.
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_TRUE(first(r, "scene", "name", "Demo"));
    EXPECT_TRUE(first(r, "seq", "name", "Bounce_Loop"));
    EXPECT_TRUE(first(r, "click", "obj", "Canvas/btn_Tap"));
    EXPECT_TRUE(first(r, "text", "value", "taps saved: 5"));
    // Each bounce: a game wait of 1 s and a real wait of 0.5 s, so triggers come 1.5 s apart.
    auto triggers = events(r, "trigger", "obj", "Demo");
    // Guards the indexing below, which would otherwise read past the end of a short list.
    ASSERT_GE(triggers.size(), 3u);
    EXPECT_NEAR(triggers[1]["t"].get<double>() - triggers[0]["t"].get<double>(), 1.5, 1e-6);
    for (auto& e : r.events) {
        EXPECT_TRUE(e.contains("f") && e.contains("t") && e.contains("gt") && e.contains("ev")) << e.dump();
    }
}

// Exit code 1 stands for a well-formed command that failed while running, 2 for a line refused as
// malformed. Each case also checks a piece of the message, so a right code for the wrong reason
// does not pass.
TEST(Headless, FailingCommandsNameTheirLine) {
    struct Case {
        std::string script, expected;
        int code;
    };
    // 1099511627776 is 2 to the power 40: cut down to 32 bits it would become 0, so it has to be
    // refused for the mistake to show.
    const std::vector<Case> cases = {
        {"wait 0.1\ntap nobody\n", "line 2", 1},
        {"expect Demo_Taps 9\n", "is absent, expected 9", 1},
        {"until nothing_ever within 0.2\n", "no matching 'nothing_ever'", 1},
        {"wait soon\n", "line 1: wait needs SECONDS", 2},
        {"dance\n", "unknown command 'dance'", 2},
        // Numbers nothing can mean are refused, not cast.
        {"wait nan\n", "line 1: wait needs SECONDS", 2},
        {"wait 1e300\n", "line 1: wait needs SECONDS", 2},
        {"until scene within inf\n", "'within' must end the line with SECONDS", 2},
        {"set Demo_Taps 1099511627776\n", "line 1: set needs KEY and a 32-bit integer VALUE", 2},
        {"expect Demo_Taps 1.5\n", "line 1: expect needs KEY and a 32-bit integer VALUE", 2},
    };
    for (auto& c : cases) {
        auto r = run_game(c.script, {"--scene", "Demo"});
        EXPECT_EQ(r.exit_code, c.code) << c.script;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << c.script << " -> " << r.message;
    }
}

// Fractions, negatives, non-finite and huge values must end the run with code 2 and a message
// naming the option at fault.
TEST(Headless, NumbersNothingCanMeanAreBadOptions) {
    for (const char* bad : {"--frames=1.5", "--frames=nan", "--frames=inf", "--frames=1e30", "--frames=-3", "--seed=1.5",
                            "--seed=nan", "--seed=1e30", "--aspect=nan:1", "--aspect=1:inf", "--aspect=1e300:1",
                            "--size=1e300x720", "--screenshot-at=nan:a.png"}) {
        // Splits at the first '=' and passes the halves as two arguments: "--aspect=nan:1" becomes
        // "--aspect" and "nan:1". `arg` is declared first because the other two are cut from it.
        std::string arg = bad, option = arg.substr(0, arg.find('=')), value = arg.substr(arg.find('=') + 1);
        auto r = run_game("", {"--scene", "Demo", option, value});
        EXPECT_EQ(r.exit_code, 2) << bad;
        EXPECT_NE(r.message.find(option), std::string::npos) << bad << " -> " << r.message;
    }
}

// The source folder exists but is a directory, so it must give a different error from a path that
// does not exist.
TEST(Headless, AScriptThatIsNoFileIsAnError) {
    std::string error;
    EXPECT_FALSE(app::read_script_file(FORESIGHT_SOURCE_DIR, error).has_value());
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_FALSE(app::read_script_file(std::string(FORESIGHT_SOURCE_DIR) + "/no-such-script", error).has_value());
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// A first scene that fails to build is a bad scene (exit 2), as documented, not a fault in play.
TEST(Headless, ABrokenFirstSceneIsABadScene) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    auto assets = std::filesystem::path(FORESIGHT_BINARY_DIR) / "test-data" / ("broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "scenes");
    // The stream is a temporary, closed at the end of this statement, so the scene is fully
    // written before the run reads it.
    std::ofstream(assets / "scenes" / "Broken.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    auto r = run_game("wait 0.1\n", {"--assets", assets.string(), "--scene", "Broken"});
    // These checks do not stop the test on failure, so the folder is still removed below.
    EXPECT_EQ(r.exit_code, 2) << r.message;
    EXPECT_NE(r.message.find("scenes/Broken.json"), std::string::npos) << r.message;
    std::filesystem::remove_all(assets);
}

// With an empty script the frame limit is what ends the run, which must count as success after
// exactly 30 frames.
TEST(Headless, FramesOptionStopsTheRun) {
    auto r = run_game("", {"--scene", "Demo", "--frames", "30"});
    EXPECT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(r.frames, 30);
}

}  // namespace
