/*
 * Checks the everyday contract of the store: a write or delete_all is staged and visible to reads
 * at once, flush() commits what is staged to the SQLite file, and closing without a flush drops
 * it. Tests that need no file use an in-memory store; the others work in a TempFolder and reopen
 * the file, or look into it with sqlite3, to see what really reached the disk. One test holds a
 * lock from a second connection to make commits fail, and then follows the staged changes until a
 * flush succeeds.
 */
#include "engine/store/store.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

TEST(Store, WritesAreSeenAtOnceAndKeysAreExact) {
    auto store = Store::open_in_memory();
    EXPECT_FALSE(store->has("Count_Play"));
    // A missing key reads as 0, the same as a stored 0, so only has() can tell the two apart.
    EXPECT_EQ(store->read("Count_Play"), 0);

    store->write("Count_Play", 3);
    EXPECT_TRUE(store->has("Count_Play"));
    EXPECT_EQ(store->read("Count_Play"), 3);
    EXPECT_FALSE(store->has("count_play"));
    EXPECT_FALSE(store->has("Count_Play "));

    store->write("Count_Play", INT32_MIN);
    store->write("Max", INT32_MAX);
    store->write("Zero", 0);
    EXPECT_EQ(store->read("Count_Play"), INT32_MIN);
    EXPECT_TRUE(store->has("Zero"));  // a stored 0 is still a key
    store->flush();
    EXPECT_EQ(store->read("Max"), INT32_MAX);
}

// Keys are ordered by byte value, so capitals come first: A (65), B (66), a (97), b (98). A
// locale-aware or case-blind order would mix them.
TEST(Store, EntriesAreSortedByteWise) {
    auto store = Store::open_in_memory();
    store->write("b", 2);
    store->write("B", 1);
    store->write("a", 3);
    store->flush();
    store->write("A", 4);  // staged entries are listed too
    EXPECT_EQ(store->entries(), (Entries{{"A", 4}, {"B", 1}, {"a", 3}, {"b", 2}}));
}

TEST(Store, ObserversAreTold) {
    auto store = Store::open_in_memory();
    std::vector<std::string> events;
    // The key arrives as a view, so it is copied into a string before it is kept.
    store->on_write = [&](std::string_view key, int32_t value) {
        events.push_back(std::string(key) + "=" + std::to_string(value));
    };
    store->on_flush = [&] { events.push_back("flush"); };
    store->on_delete_all = [&] { events.push_back("delete_all"); };
    store->write("Level", 17);
    store->flush();
    store->delete_all();
    store->flush();  // a flush with nothing staged is still reported
    store->flush();
    EXPECT_EQ(events, (std::vector<std::string>{"Level=17", "flush", "delete_all", "flush", "flush"}));
}

TEST(Store, ReopeningSeesFlushedValuesOnly) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    {
        auto store = Store::open(file);
        store->write("Saved", 1);
        store->flush();
        // This overwrites a saved value but is only staged, so the reopened store must show 1 and
        // not 2, and no "Unsaved" at all.
        store->write("Saved", 2);
        store->write("Unsaved", 5);
    }
    auto store = Store::open(file);
    EXPECT_EQ(store->entries(), (Entries{{"Saved", 1}}));
}

TEST(Store, DeleteAllIsStagedUntilFlush) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    {
        auto store = Store::open(file);
        store->write("Old", 1);
        store->flush();
        store->delete_all();
        // Reads see the staged deletion at once, although the row is still in the file.
        EXPECT_FALSE(store->has("Old"));
        store->write("New", 2);  // a write after delete_all survives it
        EXPECT_EQ(store->entries(), (Entries{{"New", 2}}));
    }
    {
        auto store = Store::open(file);
        // The first block closed without a flush, so both its delete_all and its "New" are gone
        // and the old row is back.
        EXPECT_EQ(store->entries(), (Entries{{"Old", 1}}));
        store->delete_all();
        store->write("New", 2);
        // One flush has to carry out the deletion first and then the write; the other way round
        // "New" would be lost too.
        store->flush();
    }
    EXPECT_EQ(Store::open(file)->entries(), (Entries{{"New", 2}}));
}

TEST(Store, KeysAreDataNotSql) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    // Pasted into SQL text, this key would end the string literal and drop the table. It must come
    // back as an ordinary key.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    {
        auto store = Store::open(file);
        store->write(nasty, 9);
        store->write("ключ", 10);
        store->flush();
    }
    auto store = Store::open(file);
    // Byte order again: "x" is 0x78, and the Cyrillic key starts with 0xD0 in UTF-8, so it sorts
    // second.
    EXPECT_EQ(store->entries(), (Entries{{nasty, 9}, {"ключ", 10}}));
}

TEST(Store, CreatesMissingFolders) {
    test::TempFolder dir;
    auto nested = dir / "a" / "b" / "prefs.db";
    auto store = Store::open(nested);
    store->flush();
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    // saving() tells a store backed by its file from one that has fallen back to memory, which
    // would pass the other calls just as well.
    EXPECT_TRUE(store->saving());
}

// Another writer holding the file makes the commit fail (after the store's one two-second
// wait); nothing may be lost: the changes stay staged and the next good flush saves them. The
// log gets one line for the episode, and observers hear of failures as failures.
TEST(Store, AFailedFlushKeepsTheChangesStaged) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    std::ostringstream log;
    auto store = Store::open(file, log);
    std::vector<std::string> events;
    store->on_flush = [&] { events.push_back("flush"); };
    store->on_flush_failed = [&](std::string_view) { events.push_back("failed"); };

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock but lets others read, so the store's commits fail while
    // the file stays readable.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Three failing flushes give three "failed" events but a single log line. Each write replaces
    // the staged value, so 8 is the one to be saved.
    for (int i = 6; i <= 8; ++i) {
        store->write("Count_Play", i);
        store->flush();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const std::string lines = log.str();
    EXPECT_EQ(lines.rfind("STORE: could not save to '" + file.string() + "'", 0), 0u) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << "one line per kind of failure, not per flush";
    EXPECT_EQ(store->read("Count_Play"), 8);
    // The lock is gone and nothing is written in between, so this flush can only save what the
    // failed ones left staged.
    store->flush();
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "failed", "failed", "flush"}));
    // Closes the store first, so that the value read next comes from the file.
    store.reset();
    EXPECT_EQ(Store::open(file)->read("Count_Play"), 8);
}

// The file is part of the game's save format; anyone with the stock sqlite3 client may read it.
TEST(Store, FileHasTheDocumentedSchemaInWalMode) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    {
        auto store = Store::open(file);
        store->write("Count_Play", 4);
        store->flush();
    }
    sqlite3* db = nullptr;
    // Opening read-only also turns a missing file into an error, where the default flags would
    // create an empty one.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns rows separated by newlines and columns by "|". A NULL column would give a null
    // pointer that std::string cannot take, so use it only for queries without NULLs.
    auto query = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (!out.empty()) out += "\n";
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                out += (c ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
        }
        sqlite3_finalize(stmt);
        return out;
    };
    // sqlite_schema keeps the CREATE statement as it was written, so even a change of spacing in
    // the store's SQL breaks this check.
    EXPECT_EQ(query("SELECT type, name, sql FROM sqlite_schema WHERE type = 'table'"),
              "table|prefs|CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    EXPECT_EQ(query("SELECT key, value, typeof(value) FROM prefs"), "Count_Play|4|integer");
    // WAL mode is recorded in the file itself, so a fresh connection sees it without setting it.
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

}  // namespace
}  // namespace engine
