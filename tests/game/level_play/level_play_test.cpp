// One level play through the headless runner, on the real Level 17 scene reached from the
// start screen (as list 1's first story, level17_first): first keys, the prediction's timing, the choice, scoring and streaks, the
// banner and rate prompt rules, replay and next level, framing, languages, and the guard
// that scores a play once.
#include <gtest/gtest.h>


#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

const std::string kPredict = "Manager_Canvas/Predict";
const std::string kResult = "Manager_Canvas/Canvas_Result/anim_Result";
const std::string kRig = "Manager_Canvas/Camera_Rig";
const std::string kTrack = "Manager_Level/random_Background";

// The keys written while the level scene was being created, in order.
std::vector<std::string> level_creation_writes(const app::RunResult& r) {
    auto scene = events(r, "scene", "name", "Level17");
    std::vector<std::string> out;
    if (scene.empty()) return out;
    for (auto& e : events(r, "pref"))
        if (frame(e) == frame(scene.front())) out.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
    return out;
}

struct PlayCase {
    const char* name;
    std::string preset;   // set lines before the start screen
    double think;         // seconds of real time the player takes to choose
    const char* tap;      // btn_Happy (choice 1) or btn_Sad (choice 2)
    bool keys;            // choose with the keys 1 and 2 instead of taps
    bool right;
    int insight, best;
    bool reported;        // the leaderboard hears of a new best
    bool banner;          // "Count_Play" above 2 before the level
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class Play : public ::testing::TestWithParam<PlayCase> {};

TEST_P(Play, PredictionChoiceAndResult) {
    const PlayCase& c = GetParam();
    bool fresh = c.preset.empty();
    std::string script = c.preset + kIntoLevel + "wait 0.1\n";
    if (fresh)
        script += "expect Count_Play 0\nexpect Music 1\nexpect Sound 1\nexpect Reload 0\nexpect Level_Current 0\n"
                  "expect List_Level 1\nexpect Check_Intro 1\nexpect Index_Language 1\nexpect CheckRate 0\n"
                  "expect Rate16 0\nexpect Insight 0\nexpect BestInsight 0\n";
    bool happy = std::string(c.tap) == "btn_Happy";
    std::string first = c.keys ? (happy ? "key 1" : "key 2") : std::string("tap ") + c.tap;
    std::string second = c.keys ? (happy ? "key 2" : "key 1") : happy ? "tap btn_Sad" : "tap btn_Happy";  // ignored
    script += "until predict open=true within 10\nwait " + std::to_string(c.think) + "\n" + first + "\n" + second +
              "\nuntil result within 15\n"
              "expect Insight " + std::to_string(c.insight) + "\nexpect BestInsight " + std::to_string(c.best) + "\n";
    auto r = run_game(script, level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;

    if (fresh) {
        EXPECT_EQ(level_creation_writes(r), (std::vector<std::string>{"Index_Language=0", "CheckRate=0", "Rate16=0", "Insight=0",
                                                                     "BestInsight=0", "Index_Language=1"}));
    }

    // Quest 1 starts the story; 3.9 s of game time later game time freezes and the panel opens.
    json story = only(r, "seq", "name", "Set_1");
    json open = only(r, "predict", "open", true);
    expect_after(open, story, 3.9, gt, "prediction 3.9 s of game time after the quest");
    EXPECT_EQ(frame(only(r, "timescale", "value", 0.0)), frame(open));
    EXPECT_EQ(on(r, "trigger", kPredict, "name", "1").size(), 1u);
    // The question sound 0.5 s of real time later; the hand is never shown outside level 16.
    expect_after(only(r, "audio", "source", "Manager_Level/start_Question"), open, 0.5, t, "question sound");
    EXPECT_TRUE(on(r, "active", kPredict + "/canvas/hand").empty());

    // Only the first tap counts: one choice, one choice sound, one closing trigger.
    json choice = only(r, "choice");
    EXPECT_EQ(choice["index"], std::string(c.tap) == "btn_Happy" ? 1 : 2);
    EXPECT_EQ(on(r, "audio", "Manager_Level/choose", "op", "play").size(), 1u);
    EXPECT_EQ(on(r, "trigger", kPredict, "name", std::string(c.tap) == "btn_Happy" ? "3" : "2").size(), 1u);
    EXPECT_TRUE(on(r, "trigger", kPredict, "name", std::string(c.tap) == "btn_Happy" ? "2" : "3").empty());

    // The story resumes 1.5 s of real time after the tap, however long the player took.
    json resume = only(r, "predict", "open", false);
    expect_after(resume, choice, 1.5, t, "story resumes 1.5 s after the tap");
    EXPECT_EQ(gt(resume), gt(open));  // game time stood still
    auto time_on = events(r, "timescale", "value", 1.0);
    ASSERT_FALSE(time_on.empty());
    EXPECT_EQ(frame(time_on.back()), frame(resume));
    EXPECT_EQ(on(r, "audio", kTrack, "op", "resume").size(), 1u);

    // The result 6.7 s of game time after the story resumed, scored against the level data.
    json result = only(r, "result");
    expect_after(result, resume, 6.7, gt, "result 6.7 s after the story resumed");
    EXPECT_EQ(result["right"], c.right);
    EXPECT_EQ(result["insight"], c.insight);
    EXPECT_EQ(result["best"], c.best);
    size_t reports = 0;  // the leaderboard also hears the best at its own start
    for (auto& e : events(r, "score")) reports += frame(e) == frame(result);
    EXPECT_EQ(reports, c.reported ? 1u : 0u);
    EXPECT_EQ(on(r, "audio", c.right ? "Manager_Level/true_GamePlay" : "Manager_Level/false_GamePlay", "op", "play").size(), 1u);
    EXPECT_EQ(on(r, "active", kResult + "/ex_Win", "value", true).size(), c.right ? 1u : 0u);
    EXPECT_EQ(on(r, "active", kResult + "/Board/" + (c.right ? "text_True" : "text_False"), "value", true).size(), 1u);
    EXPECT_EQ(on(r, "trigger", kResult, "name", "1").size(), 1u);
    EXPECT_EQ(events(r, "ad", "kind", "banner_show").size(), c.banner ? 1u : 0u);
    EXPECT_EQ(events(r, "app_event").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Play,
    ::testing::Values(
        PlayCase{"FreshStoreRight", "", 2, "btn_Happy", false, true, 1, 1, true, false},
        PlayCase{"StreakGrowsToANewBest", "set Insight 4\nset BestInsight 4\nset Count_Play 3\n", 30, "btn_Happy", false, true, 5, 5, true, true},
        PlayCase{"RightBelowTheBest", "set Insight 2\nset BestInsight 6\nset Count_Play 4\n", 1, "btn_Happy", true, true, 3, 6, false, true},
        PlayCase{"WrongEndsTheStreak", "set Insight 7\nset BestInsight 9\nset Count_Play 2\n", 0.2, "btn_Sad", false, false, 0, 9, false, false},
        PlayCase{"WrongAfterABestOfFour", "set Insight 4\nset BestInsight 4\n", 5, "btn_Sad", true, false, 0, 4, false, false},
        // Negative counts, which the game never writes, count as 0.
        PlayCase{"NegativeStreakCountsFromZero", "set Insight -5\nset BestInsight -3\nset Count_Play -9\n", 1, "btn_Happy", false, true, 1, 1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
    const char* name;
    std::string preset;
    const char* tap;
    const char* answer;  // the prompt's button, or "" when no prompt is expected
    int rate16, count_play, check_rate;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RatePrompt : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatePrompt, OffersItselfOnceAtTheFirstRightPredictionFromSixteenLevelsOn) {
    const RateCase& c = GetParam();
    bool prompt = *c.answer != '\0';
    std::string script = c.preset + kToPrediction + "tap " + c.tap + "\nwait 9\n";
    if (prompt) script += std::string("tap ") + c.answer + "\nwait 2\n";
    script += "expect Rate16 " + std::to_string(c.rate16) + "\nexpect Count_Play " + std::to_string(c.count_play) +
              "\nexpect CheckRate " + std::to_string(c.check_rate) + "\n";
    auto r = run_game(script, level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    json level_done = events(r, "pref", "key", "Level_Current").back();
    json result = only(r, "result");
    if (!prompt) {
        EXPECT_TRUE(events(r, "rate_prompt").empty());
        EXPECT_EQ(frame(result), frame(level_done));  // shown at once
        return;
    }
    json opened = only(r, "rate_prompt", "open", true);
    json answered = only(r, "rate_prompt", "open", false);
    EXPECT_EQ(frame(opened), frame(level_done));
    EXPECT_EQ(answered["rated"], std::string(c.answer) == "btn_Rate_Game");
    EXPECT_GT(t(result), t(answered));  // the result waits for the answer…
    expect_after(result, answered, 1.0, gt, "result 1 s after the prompt");
    // …and the right-answer sound plays at the prompt and again with the result.
    auto right_sound = on(r, "audio", "Manager_Level/true_GamePlay", "op", "play");
    ASSERT_EQ(right_sound.size(), 2u);
    EXPECT_EQ(frame(right_sound[0]), frame(opened));
    EXPECT_EQ(frame(right_sound[1]), frame(result));
    EXPECT_EQ(events(r, "link").size(), std::string(c.answer) == "btn_Rate_Game" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatePrompt,
    ::testing::Values(
        RateCase{"FifteenFinishedShowsTheResult", "set Count_Play 15\n", "btn_Happy", "", 0, 16, 0},
        RateCase{"SixteenFinishedCancelled", "set Count_Play 16\n", "btn_Happy", "btn_Cancel_Rate_Game", 1, 17, 0},
        RateCase{"SixteenFinishedRated", "set Count_Play 16\n", "btn_Happy", "btn_Rate_Game", 1, 17, 1},
        RateCase{"AlreadyOffered", "set Count_Play 16\nset Rate16 1\n", "btn_Happy", "", 1, 17, 0},
        RateCase{"WrongPrediction", "set Count_Play 20\n", "btn_Sad", "", 0, 21, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts at the largest 32-bit value stay there instead of overflowing.
TEST(LevelFlow, CountsAtTheirLargestStayThere) {
    auto r = run_game("set Insight 2147483647\nset BestInsight 2147483647\nset Count_Play 2147483647\nset Rate16 1\n" +
                      kToPrediction + "tap btn_Happy\nuntil result within 15\n"
                      "expect Insight 2147483647\nexpect BestInsight 2147483647\nexpect Count_Play 2147483647\n"
                      "expect Level_Current 1\n",
                      level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
}

TEST(LevelFlow, ReplayChangesNoKeyAndNextFollowsTheAdvancedPlayPosition) {
    auto r = run_game(kToPrediction +
                      "tap btn_Happy\nuntil result within 15\nwait 1.5\n"
                      "tap btn_RePlay\nwait 0.1\nuntil predict open=true within 10\n"
                      "tap btn_Happy\nuntil result within 15\nwait 1.5\n"
                      // finishing, replaying and finishing again advanced the position twice
                      "expect Level_Current 2\nexpect Count_Play 2\n"
                      "tap btn_Next\nwait 0.1\nuntil scene within 5\nwait 0.5\nexpect Level_Current 2\n",
                      level17_first());
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto scenes = events(r, "scene");
    ASSERT_EQ(scenes.size(), 4u);  // Start, the level, its replay, the next level
    // The next level is entry 2 of the first play list, skipping entry 1.
    EXPECT_EQ(scenes[3]["name"], "Level" + std::to_string(lists_from_level17()["list_Level_1"][2].get<int>()));
    json replay = only(r, "click", "obj", kResult + "/Board/btn_RePlay");
    json next = only(r, "click", "obj", kResult + "/Board/btn_Next");
    // The replay loads the level at once, with no key written and no fade…
    for (auto& e : events(r, "pref"))
        EXPECT_FALSE(frame(e) >= frame(replay) && frame(e) <= frame(scenes[2])) << e.dump();
    for (auto& e : on(r, "trigger", "Manager_Level/anim_Fade_Manager", "name", "1"))
        EXPECT_FALSE(frame(e) >= frame(replay) && frame(e) <= frame(scenes[2])) << e.dump();
    EXPECT_LE(frame(scenes[2]) - frame(replay), 1);
    // …while the next level goes through the director's fade to the entry at the new position.
    EXPECT_FALSE(on(r, "trigger", "Manager_Level/anim_Fade_Manager", "name", "1").empty());
    EXPECT_GT(frame(scenes[3]), frame(next) + 1);
    // Both buttons send the result panel off once each.
    EXPECT_EQ(on(r, "trigger", kResult, "name", "2").size(), 2u);
}

struct FramingCase {
    const char* aspect;
    bool narrow;
};

void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.aspect; }

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, NarrowScreensTellTheRigTheLevel) {
    auto r = run_game(kIntoLevel + "wait 0.5\n", level17_first({"--aspect", GetParam().aspect}));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto sent = on(r, "int", kRig);
    auto triggers = on(r, "trigger", kRig);
    EXPECT_TRUE(triggers.empty());
    if (!GetParam().narrow) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "D_16_30");
    EXPECT_EQ(sent[0]["value"], 17);
}

INSTANTIATE_TEST_SUITE_P(Aspects, Framing,
                         ::testing::Values(FramingCase{"4:3", true}, FramingCase{"149:100", true}, FramingCase{"3:2", false},
                                           FramingCase{"16:10", false}, FramingCase{"16:9", false}));

struct LanguageCase {
    const char* name;
    std::string preset;
    const char* lang;
    int number;
    const char* record;  // in data/Language.json
    const char* shown;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class Languages : public ::testing::TestWithParam<LanguageCase> {};

const char* const kRows[] = {"btn_English", "btn_Spanish", "btn_Portug", "btn_VietNam",
                             "btn_Russia",  "btn_Thai",    "btn_Japan",  "btn_Korea"};
const std::string kList = "Manager_Canvas/Canvas_Panels/obj_language/Board/List/";
const std::string kCard = kPredict + "/canvas/Panel/Content/";

// The latest value of a text object.
std::string text_of(const app::RunResult& r, const std::string& obj) {
    auto all = on(r, "text", obj);
    return all.empty() ? "" : all.back()["value"].get<std::string>();
}

void expect_texts(const app::RunResult& r, const char* record, const char* shown, int ticked) {
    json lang = asset_json("data/Language.json").at(record);
    EXPECT_EQ(text_of(r, kCard + "Question/Bubble/text_Predict"), lang["predict"]);
    EXPECT_EQ(text_of(r, kCard + "Card1/Frame/Caption/text_End1"), lang["end1"]);
    EXPECT_EQ(text_of(r, kCard + "Card2/Frame/Caption/text_End2"), lang["end2"]);
    EXPECT_EQ(text_of(r, "Manager_Canvas/Canvas_Panels/panel_Pause/Board/btn_Language/text_Language"), shown);
    for (int row = 0; row < 8; ++row) {
        auto marks = on(r, "active", kList + kRows[row] + "/tick");
        bool on_now = !marks.empty() && marks.back()["value"] == true;
        EXPECT_EQ(on_now, row == ticked) << kRows[row];
    }
}

TEST_P(Languages, FirstLevelTakesTheSystemLanguageUnlessOneIsSaved) {
    const LanguageCase& c = GetParam();
    auto r = run_game(c.preset + kIntoLevel + "wait 0.2\nexpect Index_Language " + std::to_string(c.number) +
                          "\ntap btn_Pause\ntap btn_Language\ntap btn_Korea\nexpect Index_Language 8\n"
                          "wait 0.1\nquit\n",
                      level17_first({"--lang", c.lang}));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    // Before the pick: the saved (or newly chosen) language.
    json pick = only(r, "click", "obj", kList + "btn_Korea");
    app::RunResult before;
    for (auto& e : r.events)
        if (frame(e) < frame(pick)) before.events.push_back(e);
    expect_texts(before, c.record, c.shown, c.number - 1);
    size_t written = 0;  // by the level's creation (the preset's own write comes before the start screen)
    for (auto& e : events(before, "pref", "key", "Index_Language")) written += frame(e) > 0;
    EXPECT_EQ(written, c.preset.empty() ? 2u : 0u);
    // After picking Korean on the list: saved and flushed at once, texts and tick follow.
    expect_texts(r, "korea", "韓国", 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Languages,
    ::testing::Values(LanguageCase{"Portuguese", "", "pt", 3, "portug", "Portuguese"},
                      LanguageCase{"FrenchGivesEnglish", "", "fr", 1, "english", "English"},
                      LanguageCase{"SavedRussianIsKept", "set Index_Language 5\n", "pt", 5, "russia", "Russian"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFlow, APlayScoresOnceEvenWhenTheStoryAsksTwice) {
    // A second quest unit with index 1, a second later, starts a second copy of the story: it
    // asks for the prediction again (answered again) and then for the result again.
    std::string scene = level17_with([](json& s) {
        json& units = root_object(s, "Control_Level")["children"][0]["children"];
        json second = units.back();
        second["name"] = "Unit_Quest_Again";
        second["components"][0]["design"]["time_Delay"] = 1.0;
        units.push_back(second);
    });
    auto r = run_game(kToPrediction + "tap btn_Happy\nuntil predict open=false within 3\n"
                                      "until predict open=true within 3\ntap btn_Happy\nwait 12\n"
                                      "expect Level_Current 1\nexpect Count_Play 1\nexpect Insight 1\n",
                      level17_first({}, {{"scenes/Level17.json", scene}}));
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(events(r, "seq", "name", "Set_1").size(), 2u);
    EXPECT_EQ(events(r, "choice").size(), 2u);
    EXPECT_EQ(events(r, "result").size(), 1u);
    EXPECT_EQ(events(r, "app_event").size(), 1u);
    std::vector<int> positions;  // after the director's first value
    for (auto& e : events(r, "pref", "key", "Level_Current"))
        if (frame(e) > 0) positions.push_back(e["value"]);
    EXPECT_EQ(positions, std::vector<int>{1});
}

struct HandCase {
    const char* name;
    std::string preset;
    bool shown;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class Hand : public ::testing::TestWithParam<HandCase> {};

TEST_P(Hand, ShownOnAFirstLevelSixteenOnly) {
    // Level 16 as the first level: the Level 17 story under the scene name Level16.
    std::string scene = level17_with([](json& s) {
        json& quest = root_object(s, "Quest_Level")["components"][0];
        quest.erase("level17");
        quest["level16"] = "Level17";
    });
    json data = asset_json("data/Data_Level.json");
    for (int i = 1; i <= 5; ++i)
        for (auto& n : data["list_Level_" + std::to_string(i)]) n = 16;
    std::string assets = variant_assets("hand", {{"scenes/Level16.json", scene}, {"data/Data_Level.json", data.dump()}});
    auto r = run_game(GetParam().preset + "wait 0.5\ntap btn_Play\nuntil scene name=Level16 within 5\n"
                                          "until predict open=true within 10\nwait 3\n",
                      {"--assets", assets});
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto hand = on(r, "active", kPredict + "/canvas/hand", "value", true);
    if (!GetParam().shown) {
        EXPECT_TRUE(hand.empty());
        return;
    }
    ASSERT_EQ(hand.size(), 1u);
    expect_after(hand[0], only(r, "predict", "open", true), 1.6, t, "hand 1.3 s + 0.3 s after the panel opened");
}

INSTANTIATE_TEST_SUITE_P(Cases, Hand,
                         ::testing::Values(HandCase{"FirstLevelEver", "", true},
                                           HandCase{"AfterOneFinishedLevel", "set Count_Play 1\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
