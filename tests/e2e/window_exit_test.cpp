// The game in a real window ends without taking itself down piece by piece: what it saved and
// traced while playing is on disk when the process is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "child.h"
#include "engine/store/store.h"

namespace fs = std::filesystem;

TEST(WindowPlay, EndsAfterItsFramesWithItsSavesAndTraceOnDisk) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set: a real window needs an X display (try xvfb-run)";
    fs::path dir = fs::path(FORESIGHT_BINARY_DIR) / "e2e-runs" / (std::to_string(::getpid()) + "-exit");
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        e2e::Child game(fs::path(FORESIGHT_BINARY_DIR) / "foresight",
                        {"--frames", "30", "--size", "640x360", "--data-dir", (dir / "data").string(), "--trace",
                         (dir / "trace.jsonl").string()},
                        dir, dir / "game.log");
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (game.running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto status = game.terminate(0);  // already over: its status
        ASSERT_TRUE(status) << game.log_tail();
        EXPECT_EQ(*status, 0) << game.log_tail();
    }
    // The first visit's save, readable as the next start reads it (nothing moved aside).
    std::ostringstream log;
    auto store = engine::Store::open(dir / "data" / "prefs.sqlite", log);
    EXPECT_EQ(store->read("Check_Intro"), 1);
    EXPECT_EQ(log.str(), "");
    // Every line of the trace whole, up to the last frame's.
    std::ifstream trace(dir / "trace.jsonl");
    std::string line;
    int lines = 0;
    for (; std::getline(trace, line); ++lines) EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    EXPECT_GT(lines, 0);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}
