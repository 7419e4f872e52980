// Crash points: the game is killed with SIGKILL at random moments while it starts, plays
// levels and writes keys. After every kill the stock SQLite library opens the store, its
// integrity check is ok, and its table equals a state the game committed at or after the last
// flush its trace reported. The next round plays on from that store. Seeded (FORESIGHT_SEED);
// FORESIGHT_KILLS sets the number of kills (short form 100 over four shards, long form 1,000).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "reliability/game_process.h"

namespace reliability {
namespace {

using Table = std::map<std::string, long long>;

// Plays level after level from the start screen, with bursts of key writes between them.
std::string play_script(std::mt19937& rng) {
    std::string s = "set Rate16 1\nwait 0.5\ntap btn_Play\n";
    for (int level = 0; level < 40; ++level) {
        s += "until predict open=true within 120\nkey " + std::to_string(1 + rng() % 2) + "\n";
        s += "until result within 120\nwait 1.5\n";
        for (int i = 0; i < 10; ++i) s += "set Burst_" + std::to_string(i) + " " + std::to_string(rng() % 100000) + "\n";
        s += "tap btn_Next\nuntil scene within 10\n";
    }
    return s;
}

// The store as the stock library sees it; fails the test on a damaged file.
Table read_store(const fs::path& file) {
    Table t;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto rows = [&](const char* sql, auto each) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) each(st);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    };
    std::string check;
    rows("PRAGMA integrity_check", [&](sqlite3_stmt* st) { check += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)); });
    EXPECT_EQ(check, "ok") << file;
    // Killed between creating the file and creating the table: an empty store, nothing lost.
    bool has_table = false;
    rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", [&](sqlite3_stmt*) { has_table = true; });
    if (has_table) rows("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) {
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    });
    sqlite3_close(db);
    return t;
}

struct Replay {
    Table committed;     // the table after the last flush the trace reported
    Table with_staged;   // and if the write in flight when it died had committed too
    long flushes = 0;
};

// Replays the complete lines of a trace over the table the run started from.
Replay replay(const fs::path& trace, Table start) {
    Replay r{start, start, 0};
    Table staged;
    bool wipe = false;
    std::istringstream in(read_file(trace));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // the last line had no end: the kill cut it
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        std::string ev = e.value("ev", "");
        if (ev == "pref") {
            staged[e["key"].get<std::string>()] = e["value"].get<long long>();
        } else if (ev == "pref_delete_all") {
            staged.clear();
            wipe = true;
        } else if (ev == "flush") {
            if (wipe) r.committed.clear();
            for (auto& [k, v] : staged) r.committed[k] = v;
            staged.clear();
            wipe = false;
            ++r.flushes;
        }
    }
    r.with_staged = wipe ? Table{} : r.committed;
    for (auto& [k, v] : staged) r.with_staged[k] = v;
    return r;
}

class CrashPoints : public ::testing::TestWithParam<int> {};

TEST_P(CrashPoints, AKillNeverLosesOrDamagesAFlushedKey) {
    const int shard = GetParam(), shards = 4;
    const int kills = rounds("FORESIGHT_KILLS", 100, 1000) / shards;
    Scratch dir("crash-" + std::to_string(shard));
    std::mt19937 rng(seed() + static_cast<unsigned>(shard));
    const fs::path data = dir.path / "data", store = data / "prefs.sqlite", trace = dir.path / "trace.jsonl";
    write_file(dir.path / "play.txt", play_script(rng));

    Table table;
    long flushed_seen = 0;
    for (int k = 0; k < kills; ++k) {
        Child c = start_game({"--headless", "--assets", assets_root().string(), "--data-dir", data.string(), "--script",
                              (dir.path / "play.txt").string(), "--trace", trace.string(), "--seed",
                              std::to_string(rng()), "--ads", "never"},
                             dir.path / "stderr.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 600));
        kill(c.pid, SIGKILL);
        Ended e = finish(c, std::chrono::seconds(10));
        ASSERT_FALSE(e.timed_out);
        if (!fs::exists(store)) continue;  // killed before the store was created
        Replay r = replay(trace, table);
        Table now = read_store(store);
        ASSERT_TRUE(now == r.committed || now == r.with_staged)
            << "kill " << k << " (seed " << seed() << ", shard " << shard << "): the store holds neither the state of "
            << "the last reported flush nor the one after it";
        flushed_seen += r.flushes;
        table = now;
        for (const auto& e2 : fs::directory_iterator(data))
            ASSERT_EQ(e2.path().filename().string().find(".corrupt-"), std::string::npos) << "a kill made a good store look bad";
    }
    EXPECT_GT(flushed_seen, 0) << "no kill came after a flush; the rounds tested nothing";
    RecordProperty("kills", kills);
    RecordProperty("flushes", static_cast<int>(flushed_seen));
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashPoints, ::testing::Range(0, 4));

}  // namespace
}  // namespace reliability
