// Monkey input: random taps anywhere on the window, random keys and random pauses over every
// level scene, reached from the start screen as in play. Nothing may crash or raise an engine
// error, and every saved key the game owns must be in its range afterwards. Seeded
// (FORESIGHT_SEED); FORESIGHT_MONKEY sets the inputs per scene (short form 400, long form 5,000).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>

#include "reliability/game_process.h"

namespace reliability {
namespace {

std::vector<std::string> level_scenes() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(assets_root() / "scenes")) {
        std::string stem = e.path().stem().string();
        if (stem.rfind("Level", 0) == 0) out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string monkey_script(std::mt19937& rng, int inputs) {
    static const char* keys[] = {"back", "space", "enter", "1", "2"};
    std::string s;
    for (int i = 0; i < inputs; ++i) {
        unsigned pick = rng() % 20;
        if (pick < 11)
            s += "tap_at " + std::to_string(rng() % 1280) + " " + std::to_string(rng() % 720) + "\n";
        else if (pick < 14)
            s += std::string("key ") + keys[rng() % 5] + "\n";
        else
            s += "wait " + std::to_string((rng() % 150) / 100.0) + "\n";
    }
    return s;
}

// The game's own keys and the values it can give them.
const std::map<std::string, std::pair<long long, long long>> kRanges = {
    {"Count_Play", {0, INT32_MAX}},  {"Music", {0, 1}},       {"Sound", {0, 1}},      {"Reload", {0, 1}},
    {"Level_Current", {0, 27}},      {"List_Level", {1, 5}},  {"Check_Intro", {0, 1}}, {"Index_Language", {0, 8}},
    {"CheckRate", {0, 1}},           {"Rate16", {0, 1}},      {"Insight", {0, INT32_MAX}},
    {"BestInsight", {0, INT32_MAX}},
};

class Monkey : public ::testing::TestWithParam<std::string> {};

TEST_P(Monkey, RandomInputNeverCrashesAndKeepsSavedKeysInRange) {
    const std::string scene = GetParam();
    Scratch dir("monkey-" + scene);
    std::mt19937 rng(seed() + static_cast<unsigned>(std::hash<std::string>{}(scene)));
    write_file(dir.path / "monkey.txt", monkey_script(rng, rounds("FORESIGHT_MONKEY", 400, 5000)));
    Ended e = run_game({"--headless", "--assets", assets_root().string(), "--data-dir", (dir.path / "data").string(),
                        "--via", "Start", "--scene", scene, "--script", (dir.path / "monkey.txt").string(), "--seed",
                        std::to_string(rng())},
                       dir.path / "stderr.txt", std::chrono::minutes(5));
    ASSERT_TRUE(e.exited && e.code == 0) << scene << ": " << describe(e) << "\n" << e.err;
    EXPECT_EQ(e.err.find("ENGINE:"), std::string::npos) << e.err;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.path / "data" / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        long long v = sqlite3_column_int64(st, 1);
        auto range = kRanges.find(key);
        if (range == kRanges.end()) continue;
        EXPECT_TRUE(v >= range->second.first && v <= range->second.second) << scene << ": \"" << key << "\" is " << v;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Monkey, ::testing::ValuesIn(level_scenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace reliability
