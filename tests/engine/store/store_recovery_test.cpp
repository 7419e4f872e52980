// What happens to the player's saves when things go wrong: a damaged or foreign file, and the
// game being killed right after a flush.
#include <cctype>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/store.h"
#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, so two results can be compared for an untouched file. A path
// that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Goes through sqlite3 directly, so a case can have a schema that differs from the store's own. A
// failed ASSERT returns only from this helper; the test that called it carries on.
void make_database(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// "<name>.corrupt-YYYYMMDDTHHMMSSZ"
bool is_aside_name(const std::string& name, const std::string& original) {
    // For "prefs.db" the prefix has 17 characters and the shape 16, so only a name of exactly 33
    // characters can pass; a counter or any other ending after the Z is refused.
    const std::string prefix = original + ".corrupt-", shape = "########T######Z";
    // The size check also keeps the index in the loop below within the name.
    if (name.size() != prefix.size() + shape.size() || name.rfind(prefix, 0) != 0) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        char c = name[prefix.size() + i];
        // A '#' stands for one digit, and T and Z must match literally. The cast is needed because
        // isdigit is undefined for a negative char.
        if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    return true;
}

// One way of spoiling a store: `make` receives a path where nothing exists yet and leaves the bad
// file there.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

// The cases go from content that is no database at all, through databases with a foreign table or
// an unusable value, to a real store cut short. The same test body runs on each, so they must all
// end the same way: moved aside, with an empty store in their place.
const BadFile kBadFiles[] = {
    {"random_bytes",
     [](const fs::path& file) {
         // The fixed seed gives the same 4096 bytes on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         std::ofstream(file, std::ios::binary) << bytes;
     }},
    {"text_file", [](const fs::path& file) { std::ofstream(file) << "Count_Play=3\n"; }},
    {"other_schema",
     [](const fs::path& file) { make_database(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"prefs_with_other_columns",
     [](const fs::path& file) {
         make_database(file, "CREATE TABLE prefs (name TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES ('a', 'b')");
     }},
    {"value_beyond_32_bits",
     [](const fs::path& file) {
         // The table is exactly the store's own, so only the value can give the file away:
         // 5000000000 is above INT32_MAX, 2147483647, and would not fit the int32_t that entries
         // hold.
         make_database(file,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                       "INSERT INTO prefs VALUES ('Count_Play', 5000000000)");
     }},
    // Shapes that would silently drop or rewrite saves are not our table.
    {"prefs_with_a_trigger",
     [](const fs::path& file) {
         // With this trigger each insert succeeds and then empties the table, so a flush would
         // report success and save nothing.
         make_database(file,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                       "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     }},
    {"prefs_with_a_check",
     [](const fs::path& file) {
         // An ordinary save such as 7 would break this CHECK and be refused, although the column
         // names and types are right.
         make_database(file,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (value < 5))");
     }},
    {"prefs_replacing_on_conflict",
     [](const fs::path& file) {
         // The conflict clause makes SQLite delete the old row when a key is inserted again,
         // instead of raising the conflict.
         make_database(file,
                       "CREATE TABLE prefs (key TEXT PRIMARY KEY ON CONFLICT REPLACE NOT NULL, value INTEGER NOT NULL)");
     }},
    {"truncated_store",
     [](const fs::path& file) {
         {
             // Two thousand keys spread the file over many pages, so halving it takes away pages
             // that the remaining ones still refer to.
             auto store = Store::open(file);
             for (int i = 0; i < 2000; ++i) store->write("Level_" + std::to_string(i), i);
             store->flush();
         }  // closing checkpoints the log into the main file
         // The cut removes the tail and leaves the header, so the file still starts like a genuine
         // SQLite database.
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

class BadStoreFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadStoreFile, IsMovedAsideAndTheStoreStartsEmpty) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    GetParam().make(file);
    // Read before the store sees the file, to compare byte for byte with the copy found aside.
    const std::string original = slurp(file);

    std::ostringstream log;
    {
        // The inner scope closes the store before the folder is searched and the file is reopened.
        auto store = Store::open(file, log);
        EXPECT_TRUE(store->entries().empty());
        store->write("Count_Play", 1);
        store->flush();
    }

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) aside.push_back(e.path());
    // An ASSERT, because aside[0] is used from here on and an empty list would make that
    // undefined.
    ASSERT_EQ(aside.size(), 1u) << log.str();
    EXPECT_TRUE(is_aside_name(aside[0].filename().string(), "prefs.db")) << aside[0];
    EXPECT_EQ(slurp(aside[0]), original) << "the bad file is kept untouched for inspection";

    const std::string line = log.str();
    // The single log line must name both paths, the original and the new one, so that the player's
    // old file can be found from the log alone.
    EXPECT_EQ(line.rfind("STORE: ", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find("'" + file.string() + "'"), std::string::npos) << line;
    EXPECT_NE(line.find("'" + aside[0].string() + "'"), std::string::npos) << line;

    // The fresh file is a good store: reopening is silent and sees the new save.
    std::ostringstream quiet;
    EXPECT_EQ(Store::open(file, quiet)->read("Count_Play"), 1);
    EXPECT_EQ(quiet.str(), "");
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores, and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Store, BadStoreFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero bytes are not damage: there is nothing to lose, so the file is used in place, without a log
// line or a copy aside.
TEST(StoreRecovery, AnEmptyFileIsAFreshStore) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    // The temporary stream creates the file and closes it again at the end of this statement.
    std::ofstream{file};
    std::ostringstream log;
    EXPECT_TRUE(Store::open(file, log)->entries().empty());
    EXPECT_EQ(log.str(), "");
}

// The name aside is stamped to the second and both opens can fall within the same one. The second
// file then needs a name of its own, or it would overwrite the first.
TEST(StoreRecovery, ASecondBadFileDoesNotReplaceTheFirstOneAside) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    std::ostringstream log;
    for (const char* text : {"first", "second"}) {
        std::ofstream(file, std::ios::trunc) << text;
        (void)Store::open(file, log);
    }
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) kept.push_back(slurp(e.path()));
    // A directory is listed in no particular order, so the contents are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"})) << log.str();
}

// The promise to the player: once flush() has returned, a kill -9 loses nothing.
TEST(StoreRecovery, FlushedValuesSurviveSigkill) {
    test::TempFolder dir;
    auto file = dir / "prefs.db";
    // The pipe tells the parent when the child has finished its flushes, so the kill needs no
    // guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = Store::open(file);
        for (int i = 1; i <= 20; ++i) {
            store->write("Count_Play", i);
            store->flush();
        }
        // Staged but never flushed: the counterpart that must be gone after the kill.
        store->write("Unflushed", 1);
        // The byte is sent only after the twentieth flush has returned. On failure _exit leaves at
        // once, without running the test program's own exit work in the child.
        if (write(ready[1], "k", 1) != 1) _exit(1);
        for (;;) pause();  // wait for the kill, with the store still open
    }

    // The parent must drop its copy of the write end; otherwise a child that died early would
    // leave read() waiting forever instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child failed before flushing";
    close(ready[0]);
    // SIGKILL cannot be caught, so the child's store gets no chance to close, and the last values
    // may still sit in the write-ahead log.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting for the child to end makes sure that its file locks are released before the store is
    // opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Opening after the kill must be silent: recovery from the log is normal work and not worth a
    // "STORE:" line.
    std::ostringstream log;
    auto store = Store::open(file, log);
    EXPECT_EQ(store->read("Count_Play"), 20);
    EXPECT_FALSE(store->has("Unflushed"));
    EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace engine
