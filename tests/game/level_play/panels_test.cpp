// The in-level panels through the headless runner on the real Level 17 (list 1's first story
// there, level17_first): the pause panel over
// the story, over the prediction, between the choice and the story's return, and after the
// result; the back key and the quit panel; the language board covering the pause board.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kPause = "Manager_Canvas/Canvas_Panels/panel_Pause";
const std::string kExit = "Manager_Canvas/Canvas_Panels/panel_Exit";
const std::string kTrack = "Manager_Level/random_Background";
const std::string kButtonSound = "Manager_Level/btn_GamePlay";

std::vector<json> after(const std::vector<json>& all, const json& e) {
    std::vector<json> out;
    for (auto& x : all)
        if (frame(x) >= frame(e)) out.push_back(x);
    return out;
}

struct PauseCase {
    const char* name;
    std::string before;   // script up to the pause
    std::string between;  // script between closing the pause panel and the end
    bool time_on_at_close;  // closing runs game time again at once
    const char* music_back;  // what brings the track back 0.36 s of game time after closing
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pause, FreezesAndRestores) {
    const PauseCase& c = GetParam();
    auto r = run_game(c.before + "tap btn_Pause\nwait 1\ntap btn_ExitPause\n" + c.between + "wait 2\n", level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json open = only(r, "click", "obj", "Manager_Canvas/Canvas_HUD/btn_Pause");
    json close = only(r, "click", "obj", kPause + "/Board/btn_ExitPause");

    // Opening: button sound, the track pauses, the panel shows, game time stops.
    EXPECT_EQ(frame(on(r, "active", kPause, "value", true).front()), frame(open));
    EXPECT_EQ(frame(after(on(r, "trigger", kPause, "name", "1"), open).front()), frame(open));
    auto zero = after(events(r, "timescale", "value", 0.0), open);
    ASSERT_FALSE(zero.empty());
    EXPECT_EQ(frame(zero.front()), frame(open));
    EXPECT_EQ(frame(after(on(r, "audio", kButtonSound, "op", "play"), open).front()), frame(open));

    // Closing: button sound and the closing animation at once; game time at once unless the
    // prediction still waits; the panel goes and the music comes back 0.36 s of game time later.
    EXPECT_EQ(frame(after(on(r, "audio", kButtonSound, "op", "play"), close).front()), frame(close));
    EXPECT_EQ(frame(after(on(r, "trigger", kPause, "name", "2"), close).front()), frame(close));
    auto one = after(events(r, "timescale", "value", 1.0), close);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(frame(one.front()) == frame(close), c.time_on_at_close);
    json hidden = only_on(r, "active", kPause, "value", false);
    // 0.36 s of game time after the close, counted from when game time ran again.
    json time_back = frame(one.front()) == frame(close) ? close : one.front();
    expect_after(hidden, time_back, 0.36, gt, "pause panel hidden 0.36 s of game time after closing");
    auto back = after(on(r, "audio", kTrack, "op", c.music_back), hidden);
    ASSERT_FALSE(back.empty()) << c.music_back;
    EXPECT_EQ(frame(back.front()), frame(hidden));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    ::testing::Values(
        PauseCase{"OverTheStory", kIntoLevel + "wait 1\n", "", true, "resume"},
        // Over the waiting prediction: game time stays frozen until the choice has brought it back.
        PauseCase{"OverThePrediction", kToPrediction, "wait 1\ntap btn_Happy\n", false, "resume"},
        // Between the choice and the story's return the choice no longer waits: time runs at once.
        PauseCase{"AfterTheChoice", kToPrediction + "tap btn_Happy\n", "", true, "resume"},
        // Once the result is shown the track has begun to fade: closing starts a new one.
        PauseCase{"AfterTheResult", kToPrediction + "tap btn_Happy\nuntil result within 15\nwait 1.5\n", "", true, "play"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuitPanel, BackKeyOpensItCancelResumesAndQuitEndsTheGame) {
    auto r = run_game(kToPrediction + "key back\nwait 0.5\nkey back\nwait 0.5\ntap btn_PanelExit_Cancel\nwait 0.5\n"
                                      "key back\nwait 0.2\ntap btn_PanelExit_Exit\nwait 5\n",
                      level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json cancel = only(r, "click", "obj", kExit + "/Board/btn_PanelExit_Cancel");
    json quit = only(r, "click", "obj", kExit + "/Board/btn_PanelExit_Exit");
    auto shown = on(r, "active", kExit, "value", true);
    ASSERT_EQ(shown.size(), 2u);  // the second back press finds it open already
    // Each back press and each button plays the button sound: 3 presses, 2 buttons.
    EXPECT_EQ(after(on(r, "audio", kButtonSound, "op", "play"), shown[0]).size(), 5u);
    // Cancelling runs game time and the track again, even over the waiting prediction.
    EXPECT_EQ(frame(after(events(r, "timescale", "value", 1.0), cancel).front()), frame(cancel));
    EXPECT_EQ(frame(after(on(r, "audio", kTrack, "op", "resume"), cancel).front()), frame(cancel));
    EXPECT_EQ(frame(only_on(r, "active", kExit, "value", false)), frame(cancel));
    // Quitting ends the run in that frame: nothing happens afterwards.
    EXPECT_EQ(frame(r.events.back()), frame(quit));
}

}  // namespace

namespace {

using namespace level_runs;
using test_support::run_game;

TEST(PausePanel, ReplayFromItRunsTheNewLevel) {
    // The pause panel froze game time; the replayed level must not start frozen.
    auto r = run_game(kIntoLevel + "wait 1\ntap btn_Pause\nwait 0.5\ntap btn_ReLoad\nwait 0.1\n"
                                   "until predict open=true within 10\nexpect Level_Current 0\n",
                      level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(test_support::events(r, "scene", "name", "Level17").size(), 2u);
}

TEST(PausePanel, MusicAndSoundSwitchesShowTheirOffMarks) {
    const std::string board = "Manager_Canvas/Canvas_Panels/panel_Pause/Board/";
    auto r = run_game("set Sound 0\n" + kIntoLevel + "wait 0.2\ntap btn_Pause\ntap btn_Music\ntap btn_Sound\n"
                                                     "expect Music 0\nexpect Sound 1\n",
                      level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    // At the level's start the marks follow the saved switches…
    auto sound_marks = on(r, "active", board + "btn_Sound/off_Sound");
    ASSERT_EQ(sound_marks.size(), 2u);
    EXPECT_EQ(sound_marks[0]["value"], true);
    // …and each switch flips its own mark.
    EXPECT_EQ(sound_marks[1]["value"], false);
    auto music_marks = on(r, "active", board + "btn_Music/off_Music", "value", true);
    ASSERT_EQ(music_marks.size(), 1u);
    EXPECT_EQ(frame(music_marks[0]), frame(only(r, "click", "obj", board + "btn_Music")));
}

// The language panel opens over the pause panel, which stays open beneath it: its board must
// cover the pause board, or that board's edges show at its sides. Both are on one canvas, so
// what holds in its units holds in every screen shape.
TEST(LanguagePanel, ItsBoardCoversThePauseBoardBeneathIt) {
    const json root = asset_json("prefabs/level_ui.json").at("root");
    auto board = [&](const std::vector<std::string>& path) {
        const json* o = &root;
        for (const std::string& name : path) {
            const json* next = nullptr;
            if (o->contains("children"))
                for (const json& c : o->at("children"))
                    if (c.value("name", "") == name) next = &c;
            if (!next) throw std::runtime_error("level_ui.json: no " + name);
            o = next;
        }
        for (const json& c : o->at("components"))
            if (c.at("type") == "Image") return c.at("size").get<std::vector<float>>();
        throw std::runtime_error("level_ui.json: no Image on " + path.back());
    };
    auto pause = board({"Canvas_Panels", "panel_Pause", "Board"});
    auto language = board({"Canvas_Panels", "obj_language", "Board"});
    EXPECT_GE(language[0], pause[0]);
    EXPECT_GE(language[1], pause[1]);
}

}  // namespace
