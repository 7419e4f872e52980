// Hostile stores under the whole game: whatever is wrong with the data folder, headless play
// runs to its end with one "STORE:" line and nothing aborts; a good file is never moved aside.
// (tests/engine/store has the full table of files; here the game itself is the subject.)
#include <gtest/gtest.h>

#include <functional>

#include "reliability/game_process.h"

namespace reliability {
namespace {

struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> make;  // returns the --data-dir to use
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"DataFolderIsAFile",
     [](const fs::path& dir) {
         write_file(dir / "data", "a file where the folder should be");
         return dir / "data";
     }},
    {"StoreIsAFolder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "data" / "prefs.sqlite");
         return dir / "data";
     }},
    {"StoreIsNotADatabase",  // the one case that is moved aside
     [](const fs::path& dir) {
         write_file(dir / "data" / "prefs.sqlite", "Count_Play=3\n");
         return dir / "data";
     }},
};

class HostileStoreGame : public ::testing::TestWithParam<Case> {};

TEST_P(HostileStoreGame, PlayGoesOnWithOneLine) {
    Scratch dir(std::string("hostile-") + GetParam().name);
    fs::path data = GetParam().make(dir.path);
    // Into the first level, whichever list 1 opens with.
    write_file(dir.path / "play.txt", "wait 0.5\ntap btn_Play\nwait 0.1\nuntil scene within 5\nwait 1\n");
    Ended e = run_game({"--headless", "--assets", assets_root().string(), "--data-dir", data.string(), "--script",
                        (dir.path / "play.txt").string()},
                       dir.path / "stderr.txt", std::chrono::seconds(60));
    ASSERT_TRUE(e.exited) << describe(e) << "\n" << e.err;
    EXPECT_EQ(e.code, 0) << e.err;
    size_t lines = 0;
    for (size_t at = e.err.find("STORE: "); at != std::string::npos; at = e.err.find("STORE: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << e.err;
    EXPECT_EQ(e.err.find("terminate called"), std::string::npos) << e.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileStoreGame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reliability
