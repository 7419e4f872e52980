// What every story shares, one row a level: played from the start screen with the right
// answer, the prediction opens once, the given seconds of game time after the level's first
// quest, the result follows the given seconds after the story resumed, it is scored right, and
// the keys are those of one right answer; the wrong answer is scored wrong and breaks no
// streak that was not there. What is a story's own stays in its own file (levelN/).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::events;
using test_support::run_game;

struct Story {
    int level;
    int right;                   // the choice the story plays out: 1 (btn_Happy) or 2 (btn_Sad)
    double predict_after_quest;  // seconds of game time from the first Set_Quest_Unit call
    double result_after_resume;  // seconds of game time from the end of the prediction pause
};

void PrintTo(const Story& s, std::ostream* os) { *os << "Level" << s.level; }

// One row a story level; a level scene without a row fails EveryStoryHasARow.
const Story kStories[] = {
    {1, 2, 23.11, 15.09},
    {2, 2, 45.25, 16.13},
    {3, 1, 25.68, 17.5},
    {4, 2, 25.98, 14.81},
    {5, 1, 18.13, 8.39},
    {6, 1, 11.3, 17.5},
    {7, 2, 28.36, 10.9},
    {8, 1, 43.6, 30.5},
    {9, 1, 30.8, 9.85},
    {10, 2, 28.466, 20.7},
    {11, 1, 59.85, 7.7},
    {12, 2, 49.3, 18.8},
    {13, 2, 21.5, 12.46},
    {14, 1, 36.8, 24.5},
    {15, 1, 17.6, 19.35},
    {16, 2, 6.0, 4.6},
    {17, 1, 3.9, 6.7},
    {18, 1, 16.0, 6.8},
    {19, 1, 15.1, 7.1},
    {20, 2, 35.9, 10.2},
    {21, 2, 19.3, 14.8},
    {22, 2, 35.3, 19.4},
    {23, 2, 21.4, 9.8},
    {24, 1, 39.2, 13.8},
    {25, 1, 43.1, 7.3},
    {26, 1, 44.62, 12.3},
    {27, 1, 40.92, 8.1},
    {28, 2, 45.9, 5.2},
    {29, 2, 26.0, 9.0},
    {30, 1, 38.0, 9.4},
};

const char* button(int choice) { return choice == 1 ? "btn_Happy" : "btn_Sad"; }

app::RunResult play(const Story& s, int choice, const std::string& expectations) {
    return run_game("until predict open=true within 120\nwait 1\ntap " + std::string(button(choice)) +
                        "\nuntil result within 120\n" + expectations,
                    // Seeded: a story whose pieces fall after random pauses keeps its times.
                    {"--via", "Start", "--scene", "Level" + std::to_string(s.level), "--seed", "1"});
}

class EveryStory : public ::testing::TestWithParam<Story> {};

TEST_P(EveryStory, RightAnswerAtItsTimesWithTheKeysOfOneRightAnswer) {
    const Story& s = GetParam();
    auto r = play(s, s.right,
                  "expect Count_Play 1\nexpect Level_Current 1\nexpect Insight 1\nexpect BestInsight 1\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    auto quests = events(r, "call", "name", "Set_Quest_Unit");
    ASSERT_FALSE(quests.empty());
    json predict = only(r, "predict", "open", true);
    json resume = only(r, "predict", "open", false);
    json result = only(r, "result");
    expect_after(predict, quests.front(), s.predict_after_quest, gt, "the prediction after the first quest");
    expect_after(result, resume, s.result_after_resume, gt, "the result after the story resumed");
    EXPECT_EQ(result["right"], true);
    EXPECT_TRUE(events(r, "error").empty());
}

TEST_P(EveryStory, WrongAnswerIsScoredWrong) {
    const Story& s = GetParam();
    auto r = play(s, 3 - s.right, "expect Count_Play 1\nexpect Insight 0\nexpect BestInsight 0\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(only(r, "result")["right"], false);
}

TEST_P(EveryStory, LevelDataNamesItsEndingAndTwoPicturesOfItsOwn) {
    const Story& s = GetParam();
    EXPECT_EQ(asset_json("data/Data_Level.json")["list_Result"][s.level - 1], s.right);
    json pictures = asset_json("data/Design_Predict.json")["list_Predict"][s.level - 1];
    for (const char* key : {"predict1", "predict2"}) {
        std::string path = pictures[key];
        EXPECT_EQ(path.rfind("sprites/level" + std::to_string(s.level) + "/", 0), 0u) << key << " " << path;
        EXPECT_TRUE(std::filesystem::exists(source_assets() / path)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryStory, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) { return "Level" + std::to_string(info.param.level); });

TEST(EveryStoryHasARow, OneForEachStoryScene) {
    std::set<int> rows;
    for (const Story& s : kStories) rows.insert(s.level);
    std::set<int> scenes;
    for (auto& e : std::filesystem::directory_iterator(source_assets() / "scenes")) {
        std::string f = e.path().stem().string();
        if (f.rfind("Level", 0) == 0 && f != "Level31") scenes.insert(std::stoi(f.substr(5)));
    }
    EXPECT_EQ(rows, scenes);
}

}  // namespace
