// The start screen through the headless runner: first keys, the announced level, the play
// button, the walk through the play lists and the way back from a level. Level scenes are
// probes (level_probe.h), so these runs need no story level.
#include <gtest/gtest.h>

#include <fstream>

#include "level_probe.h"
#include "support/run_game.h"

namespace {

using test_support::events;
using test_support::run_game;

// Entry `position` of play list `list` in the game's level data.
int entry(int list, int position) {
    std::ifstream in(std::string(FORESIGHT_SOURCE_DIR) + "/assets/data/Data_Level.json");
    auto data = nlohmann::json::parse(in);
    return data.at("list_Level_" + std::to_string(list)).at(position).get<int>();
}

std::string level(int list, int position) { return "Level" + std::to_string(entry(list, position)); }

app::RunResult run(const std::string& script, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--assets", menu_test::probe_assets()});
    return run_game(script, args);
}

std::vector<std::string> scenes(const app::RunResult& r) {
    std::vector<std::string> out;
    for (auto& e : events(r, "scene")) out.push_back(e["name"]);
    return out;
}

// Keys written while the start scene was being created (after the load, in frame 0), in order.
std::vector<std::string> first_writes(const app::RunResult& r) {
    std::vector<std::string> out;
    bool loaded = false;
    for (auto& e : r.events) {
        if (e["f"] != 0) break;
        if (e["ev"] == "scene") loaded = true;
        if (loaded && e["ev"] == "pref") out.push_back(e["key"]);
    }
    return out;
}

long count(const app::RunResult& r, const std::string& ev, const std::string& field, const nlohmann::json& value,
           const std::string& field2 = "", const nlohmann::json& value2 = {}) {
    long n = 0;
    for (auto& e : events(r, ev, field, value))
        if (field2.empty() || e[field2] == value2) ++n;
    return n;
}

struct StartCase {
    const char* name;
    std::string preset;                  // `set` lines before the scene loads
    std::vector<std::string> written;    // keys the director writes at creation, in order
    bool music_on;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, GivesFirstKeysAnnouncesTheLevelAndPlaysIt) {
    const StartCase& c = GetParam();
    auto r = run(c.preset +
                 "wait 0.5\n"
                 "expect Reload 0\nexpect List_Level 1\nexpect Check_Intro 1\nexpect Sound 1\n"
                 "tap btn_Play\nuntil scene within 3\nwait 0.2\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(first_writes(r), c.written);
    // Every write is followed at once by its flush.
    for (size_t i = 0; i + 1 < r.events.size(); ++i) {
        if (r.events[i]["ev"] == "pref") {
            EXPECT_EQ(r.events[i + 1]["ev"], "flush") << r.events[i].dump();
        }
    }

    int position = c.music_on ? 0 : 3;
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"Start", level(1, position)}));
    // The intro's event starts the menu music only while music is on; the off mark follows.
    EXPECT_EQ(count(r, "audio", "source", "Manager_Level/start_Game", "op", "play"), c.music_on ? 1 : 0);
    EXPECT_EQ(count(r, "active", "obj", "Canvas/loading/Manager_Shop/btn_Music/off_Music", "value", true),
              c.music_on ? 0 : 1);
    EXPECT_EQ(count(r, "audio", "source", "Manager_Level/start_Game", "op", "stop"), 1);  // the level load stops it
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUp,
    ::testing::Values(
        StartCase{"FreshStore", "",
                  {"Count_Play", "Music", "Sound", "Reload", "Level_Current", "List_Level", "Check_Intro"}, true},
        // Existing keys, 0 included, are never rewritten; "Reload" always is.
        StartCase{"KeptKeys", "set Count_Play 4\nset Music 0\nset Level_Current 3\nset Check_Intro 0\n",
                  {"Sound", "Reload", "List_Level"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartScreen, PlayPressedTwiceLoadsTheLevelOnce) {
    auto r = run("wait 0.5\ntap btn_Play\ntap btn_Play\nuntil scene within 3\nwait 1\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(count(r, "audio", "source", "Manager_Level/btn_Play", "op", "play"), 2);
    EXPECT_EQ(count(r, "trigger", "obj", "Canvas/loading/btn_Play", "name", "1"), 1);
    EXPECT_GE(count(r, "trigger", "obj", "Manager_Level/anim_Fade_Manager", "name", "1"), 3);
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"Start", level(1, 0)}));
}

struct WalkCase {
    int list, position;         // the play position when the start screen loads
    int next_list, next_position;  // after one finished level
};

class PlayListWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PlayListWalk, FinishedLevelMovesThePositionOn) {
    const WalkCase& c = GetParam();
    auto r = run("set List_Level " + std::to_string(c.list) + "\nset Level_Current " + std::to_string(c.position) +
                 "\nset Probe_Steps 1\n"
                 "wait 0.5\ntap btn_Play\nuntil scene within 3\nwait 0.6\nuntil scene within 3\nwait 0.1\n"
                 "expect List_Level " + std::to_string(c.next_list) + "\nexpect Level_Current " +
                 std::to_string(c.next_position) + "\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(scenes(r),
              (std::vector<std::string>{"Start", level(c.list, c.position), level(c.next_list, c.next_position)}));
}

// Lists are played 1, 2, 3, 4, 5, 2, …; position 27 is still played, 28 wraps.
INSTANTIATE_TEST_SUITE_P(Cases, PlayListWalk,
                         ::testing::Values(WalkCase{1, 26, 1, 27}, WalkCase{1, 27, 2, 0}, WalkCase{2, 27, 3, 0},
                                           WalkCase{3, 27, 4, 0}, WalkCase{4, 27, 5, 0}, WalkCase{5, 27, 2, 0}));

TEST(StartScreen, LeavingALevelReturnsToTheEndOfTheIntroAndPlaysAgain) {
    auto r = run("set Probe_Steps 1\nset Probe_Action 1\n"
                 "wait 0.5\ntap btn_Play\nuntil scene name=" + level(1, 0) + " within 3\n"
                 "until scene name=Start within 3\nwait 0.5\nexpect Check_Intro 1\n"
                 "tap btn_Play\nuntil scene within 3\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"Start", level(1, 0), "Start", level(1, 0)}));

    long back = -1;  // frame of the return to the start screen
    for (auto& e : events(r, "scene", "name", "Start")) back = e["f"];
    // The panel's time scale of 0 is lifted before the fade runs.
    auto scales = events(r, "timescale");
    auto frozen = std::find_if(scales.begin(), scales.end(), [](auto& e) { return e["value"] == 0.0; });
    ASSERT_TRUE(frozen != scales.end() && frozen + 1 != scales.end());
    EXPECT_EQ((*(frozen + 1))["value"], 1.0);
    // The duplicate director still gave the defaults: "Reload" is written at each creation.
    EXPECT_EQ(count(r, "pref", "key", "Reload"), 2);
    // Return visit: menu music at once, end-of-intro state, the cover lifted.
    bool music = false, t1_off = false, t2_on = false, uncover = false;
    for (auto& e : r.events) {
        if (e["f"] != back + 1) continue;
        if (e["ev"] == "audio" && e["source"] == "Manager_Level/start_Game" && e["op"] == "play") music = true;
        if (e["ev"] == "active" && e["obj"] == "Canvas/loading/Trans_T1" && e["value"] == false) t1_off = true;
        if (e["ev"] == "active" && e["obj"] == "Canvas/loading/Trans_T2" && e["value"] == true) t2_on = true;
        if (e["ev"] == "trigger" && e["obj"] == "Manager_Level/anim_Fade_Manager" && e["name"] == "2") uncover = true;
    }
    EXPECT_TRUE(music && t1_off && t2_on && uncover);
    // The new play button got the handler: the second press played its sound and animation.
    EXPECT_EQ(count(r, "trigger", "obj", "Canvas/loading/btn_Play", "name", "1"), 2);
}

}  // namespace

namespace {

TEST(StartScreen, MenuMusicSwitchStartsAndStopsTheMenuMusic) {
    auto r = run("wait 0.5\ntap btn_Music\nexpect Music 0\ntap btn_Music\nexpect Music 1\ntap btn_Sound\nexpect Sound 0\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    std::vector<std::string> menu, marks;
    for (auto& e : events(r, "audio", "source", "Manager_Level/start_Game")) menu.push_back(e["op"]);
    for (auto& e : events(r, "active"))
        if (e["obj"].get<std::string>().find("/off_") != std::string::npos)
            marks.push_back(e["obj"].get<std::string>().substr(e["obj"].get<std::string>().rfind('/') + 1) +
                            (e["value"] == true ? " on" : " off"));
    EXPECT_EQ(menu, (std::vector<std::string>{"play", "stop", "play"}));  // intro, off, on
    EXPECT_EQ(marks, (std::vector<std::string>{"off_Music on", "off_Music off", "off_Sound on"}));
}

// The real first story level of list 1: leave it from its pause panel and play again from the
// start screen.
TEST(StartScreen, RealLevelLeftForTheStartScreenAndPlayedAgain) {
    const std::string first = level(1, 0);
    ASSERT_TRUE(std::filesystem::exists(std::string(FORESIGHT_SOURCE_DIR) + "/assets/scenes/" + first + ".json")) << first;
    auto r = run_game("wait 0.5\ntap btn_Play\nuntil scene name=" + first + " within 3\nwait 1.5\n"
                      "tap btn_Pause\ntap btn_ExitGame\nuntil scene name=Start within 3\nwait 0.5\n"
                      "expect Check_Intro 1\ntap btn_Play\nuntil scene name=" + first + " within 3\nwait 0.5\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(scenes(r), (std::vector<std::string>{"Start", first, "Start", first}));
    // Each level start uncovers the screen, and so does the return to the start screen.
    EXPECT_EQ(count(r, "trigger", "obj", "Manager_Level/anim_Fade_Manager", "name", "2"), 3);
}

}  // namespace

namespace {

const std::string kBadge = "Canvas/loading/best_Insight";

// The best streak shows on the start screen once there is one; a first start shows none.
TEST(StartScreen, ShowsTheBestStreakOfAReturningPlayer) {
    auto fresh = run("wait 0.5\n");
    ASSERT_EQ(fresh.exit_code, 0) << fresh.message;
    EXPECT_EQ(count(fresh, "active", "obj", kBadge, "value", false), 1);
    EXPECT_EQ(count(fresh, "text", "obj", kBadge + "/text_Best"), 0);

    auto back = run("set BestInsight 12\nwait 0.5\n");
    ASSERT_EQ(back.exit_code, 0) << back.message;
    EXPECT_EQ(count(back, "active", "obj", kBadge, "value", false), 0);
    EXPECT_EQ(count(back, "text", "obj", kBadge + "/text_Best", "value", "12"), 1);
}

// Sharing tells the player that the link is on the clipboard, in their language.
TEST(StartScreen, SharingSaysTheLinkWasCopied) {
    for (auto [lang, said] : {std::pair{"en", "Link copied"}, std::pair{"pt", "Link copiado"}}) {
        auto r = run("wait 0.5\ntap btn_FaceBook\nwait 0.1\n", {"--lang", lang});
        ASSERT_EQ(r.exit_code, 0) << r.message;
        EXPECT_EQ(count(r, "share", "", {}), 1) << lang;
        EXPECT_EQ(count(r, "toast", "text", said), 1) << lang;
    }
}

}  // namespace
