// A good store on a machine that will not cooperate: read-only file or folder, a file that
// cannot be opened, another process's lock, a full disk, a folder or file in the way. The file
// must stay exactly as it was (never moved aside), one "STORE:" line must say so, and the store
// must keep working in memory so that play goes on.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/store/store.h"
#include "tests/engine/store/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A store holding Count_Play 7, closed, in the given journal mode.
void make_good_store(const fs::path& file, const char* journal_mode) {
    {
        auto store = Store::open(file);
        store->write("Count_Play", 7);
        store->flush();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, (std::string("PRAGMA journal_mode = ") + journal_mode).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

struct Hostile {
    const char* name;
    // Sets the trap; returns the path the game opens.
    std::function<fs::path(const fs::path& dir)> make;
    bool as_nobody = false;       // permissions bind only a user who is not root
    bool fills_disk = false;      // the open runs with no room to grow any file
    bool keeps_values = false;    // the player's progress is still shown
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

const Hostile kHostile[] = {
    {"read_only_file_rollback_journal",
     [](const fs::path& dir) {
         make_good_store(dir / "prefs.db", "DELETE");
         fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return dir / "prefs.db";
     },
     true, false, true},
    {"read_only_file_wal",
     [](const fs::path& dir) {
         make_good_store(dir / "prefs.db", "WAL");
         fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return dir / "prefs.db";
     },
     true},
    {"read_only_folder",
     [](const fs::path& dir) {
         make_good_store(dir / "data" / "prefs.db", "WAL");
         fs::permissions(dir / "data" / "prefs.db", fs::perms::all);
         fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return dir / "data" / "prefs.db";
     },
     true},
    {"file_that_cannot_be_opened",
     [](const fs::path& dir) {
         make_good_store(dir / "prefs.db", "WAL");
         fs::permissions(dir / "prefs.db", fs::perms::none);
         return dir / "prefs.db";
     },
     true},
    {"locked_by_another_process",
     [](const fs::path& dir) {
         make_good_store(dir / "prefs.db", "DELETE");
         return dir / "prefs.db";  // the lock is taken below, around the open
     }},
    {"disk_full",
     [](const fs::path& dir) {
         make_good_store(dir / "prefs.db", "WAL");
         return dir / "prefs.db";
     },
     false, true},
    {"data_folder_is_a_file",
     [](const fs::path& dir) {
         std::ofstream(dir / "data") << "not a folder";
         return dir / "data" / "prefs.db";
     }},
    {"store_is_a_folder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "prefs.db" / "inside");
         return dir / "prefs.db";
     }},
};

// Runs `body` in a child process (as the unprivileged user when asked, or with file growth
// refused as on a full disk) and returns its exit status; 0 means every check there passed.
int in_child(const Hostile& h, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        if (h.as_nobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        if (h.fills_disk) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            rlimit limit{1, 1};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(91);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class HostileStore : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileStore, LeavesTheFileUntouchedSaysSoOnceAndPlaysOn) {
    const Hostile& h = GetParam();
    test::TempFolder dir;
    fs::permissions(dir.path(), fs::perms::all);  // the unprivileged child must reach inside
    const fs::path file = h.make(dir.path());
    const bool was_file = fs::is_regular_file(file);
    const std::string before = was_file ? slurp(file) : "";

    sqlite3* holder = nullptr;
    if (std::string(h.name) == "locked_by_another_process") {
        ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const int status = in_child(h, [&] {
        std::ostringstream log;
        auto store = Store::open(file, log);
        const std::string line = log.str();
        std::fprintf(stderr, "%s", line.c_str());
        if (line.rfind("STORE: cannot use '" + file.string() + "'", 0) != 0) return 1;
        if (std::count(line.begin(), line.end(), '\n') != 1) return 2;
        if (store->saving()) return 3;
        if (h.keeps_values && store->read("Count_Play") != 7) return 4;
        store->write("Count_Play", 8);  // play goes on: writes and flushes work in memory
        store->flush();
        if (store->read("Count_Play") != 8) return 5;
        return log.str() == line ? 0 : 6;
    });
    if (holder) {
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    EXPECT_EQ(status, 0);

    if (was_file) {
        EXPECT_EQ(slurp(file), before) << "the store file changed";
    }
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    }
    if (was_file) {
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        std::ostringstream quiet;
        EXPECT_EQ(Store::open(file, quiet)->read("Count_Play"), 7) << quiet.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Store, HostileStore, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
