// The whole game from a fresh store: every entry of the five play lists played in order,
// headless, through the start screen once and then "next level" after each result. One run
// chooses the right ending every time, one the wrong ending; the saved keys must show the
// streak, the count of plays and the play position's wrap after each list.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "support/level_runs.h"

namespace {

using namespace level_runs;
using test_support::run_game;

constexpr int kLists = 5;

struct Entry {
    int list, position, level;
};

// The levels in the order a new player meets them: lists 1 to 5, each from its start.
std::vector<Entry> play_order(const json& data) {
    std::vector<Entry> order;
    for (int list = 1; list <= kLists; ++list) {
        const json& entries = data.at("list_Level_" + std::to_string(list));
        for (size_t i = 0; i < entries.size(); ++i) order.push_back({list, static_cast<int>(i), entries[i].get<int>()});
    }
    return order;
}

int right_choice(const json& data, int level) { return data.at("list_Result").at(level - 1).get<int>(); }

// The script of the whole walk. The rate prompt opens once, in place of the first result
// with "Count_Play" at 16 that was predicted right; it is declined, as most players do.
std::string whole_game_script(const json& data, bool right) {
    std::ostringstream s;
    s << "wait 0.5\ntap btn_Play\n";
    int plays = 0;
    bool rate_offered = false;
    for (const Entry& e : play_order(data)) {
        int choice = right_choice(data, e.level);
        if (!right) choice = 3 - choice;
        s << "until scene name=Level" << e.level << " within 10\n"
          << "until predict open=true within 120\n"
          << "key " << choice << "\n";
        if (right && plays >= 16 && !rate_offered) {
            rate_offered = true;
            s << "until rate_prompt open=true within 120\ntap btn_Cancel_Rate_Game\n";
        }
        s << "until result within 120\nwait 1.5\ntap btn_Next\n";
        ++plays;
    }
    s << "until scene within 10\nwait 0.5\n";
    return s.str();
}

struct WholeGame {
    app::RunResult run;
    std::vector<Entry> order;
};

WholeGame play_whole_game(bool right) {
    json data = asset_json("data/Data_Level.json");
    WholeGame g{run_game(whole_game_script(data, right), {"--ads", "never", "--lang", "en"}), play_order(data)};
    // How much play the run stands for, beside the wall time gtest prints (bench/README.md).
    if (!g.run.events.empty())
        std::cout << "[ played   ] " << g.order.size() << " levels, " << t(g.run.events.back()) << " s on the game's clock, "
                  << gt(g.run.events.back()) << " s of game time\n";
    return g;
}

// The saved key `key` as last written during the run.
int last_written(const app::RunResult& r, const std::string& key) {
    auto writes = events(r, "pref", "key", key);
    return writes.empty() ? -1 : writes.back().at("value").get<int>();
}

// After each level's result (position advanced, maybe wrapped), the play position: the
// "List_Level" and "Level_Current" last written before the next level scene loads.
std::vector<std::pair<int, int>> positions_between_levels(const app::RunResult& r) {
    std::vector<std::pair<int, int>> out;
    int list = -1, current = -1;
    bool in_level = false;
    for (const json& e : r.events) {
        const std::string ev = e.value("ev", "");
        if (ev == "pref" && e["key"] == "List_Level") list = e["value"].get<int>();
        if (ev == "pref" && e["key"] == "Level_Current") current = e["value"].get<int>();
        if (ev == "scene") {
            if (in_level) out.push_back({list, current});
            in_level = e["name"].get<std::string>().rfind("Level", 0) == 0;
        }
    }
    if (in_level) out.push_back({list, current});
    return out;
}

// Where the position stands after finishing entry `i` of the play order: the next entry,
// or, after a list's last entry, the start of the next list, list 5 going on to list 2.
std::pair<int, int> position_after(const std::vector<Entry>& order, size_t i) {
    if (i + 1 < order.size()) return {order[i + 1].list, order[i + 1].position};
    return {2, 0};
}

void expect_every_story_told(const WholeGame& g) {
    auto scenes = events(g.run, "scene");
    ASSERT_EQ(scenes.size(), g.order.size() + 1 + 1);  // the start screen, 140 levels, the one after
    auto predictions = events(g.run, "predict", "open", true);
    auto results = events(g.run, "result");
    ASSERT_EQ(predictions.size(), g.order.size());
    ASSERT_EQ(results.size(), g.order.size());
    for (size_t i = 0; i < g.order.size(); ++i)
        EXPECT_EQ(scenes[i + 1]["name"], "Level" + std::to_string(g.order[i].level)) << "entry " << i;
    auto positions = positions_between_levels(g.run);
    ASSERT_EQ(positions.size(), g.order.size() + 1);
    for (size_t i = 0; i < g.order.size(); ++i)
        EXPECT_EQ(positions[i], position_after(g.order, i))
            << "after list " << g.order[i].list << " entry " << g.order[i].position;
}

TEST(WholeGame, EveryListPlayedRightEndsWithAStreakOfEveryLevel) {
    WholeGame g = play_whole_game(true);
    ASSERT_EQ(g.run.exit_code, 0) << g.run.message;
    expect_every_story_told(g);
    const int n = static_cast<int>(g.order.size());
    EXPECT_EQ(n, 140);
    for (const json& result : events(g.run, "result")) EXPECT_TRUE(result["right"].get<bool>()) << result.dump();
    EXPECT_EQ(last_written(g.run, "Insight"), n);
    EXPECT_EQ(last_written(g.run, "BestInsight"), n);
    EXPECT_EQ(last_written(g.run, "Count_Play"), n);
    EXPECT_EQ(last_written(g.run, "List_Level"), 2);
    EXPECT_EQ(last_written(g.run, "Level_Current"), 0);
}

TEST(WholeGame, EveryListPlayedWrongKeepsTheStreakAtNothingAndChangesNothingElse) {
    WholeGame g = play_whole_game(false);
    ASSERT_EQ(g.run.exit_code, 0) << g.run.message;
    expect_every_story_told(g);
    const int n = static_cast<int>(g.order.size());
    for (const json& result : events(g.run, "result")) EXPECT_FALSE(result["right"].get<bool>()) << result.dump();
    for (const json& w : events(g.run, "pref", "key", "Insight")) EXPECT_EQ(w["value"], 0);
    EXPECT_EQ(last_written(g.run, "BestInsight"), 0);
    EXPECT_EQ(last_written(g.run, "Count_Play"), n);
    EXPECT_EQ(last_written(g.run, "List_Level"), 2);
    EXPECT_EQ(last_written(g.run, "Level_Current"), 0);
    EXPECT_TRUE(events(g.run, "rate_prompt").empty());
}

}  // namespace
