// Soak: level after level headless, the game's resident memory sampled as it plays; after the
// first levels have filled the caches it may not keep growing. FORESIGHT_SOAK_LEVELS sets the
// number of levels (short form 40, long form 1,000); the figures go to the test's properties.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "reliability/game_process.h"

namespace reliability {
namespace {

long rss_kb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

long levels_started(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line;
    long n = 0;
    while (std::getline(in, line))
        if (line.find("\"ev\":\"scene\"") != std::string::npos && line.find("\"name\":\"Level") != std::string::npos) ++n;
    return n;
}

TEST(Soak, MemoryStaysFlatOverManyLevels) {
    const int levels = rounds("FORESIGHT_SOAK_LEVELS", 40, 1000);
    const long warm = std::max(5, std::min(100, levels / 4));  // levels before the baseline
    Scratch dir("soak");
    std::mt19937 rng(seed());
    std::string s = "set Rate16 1\nwait 0.5\ntap btn_Play\n";
    for (int i = 0; i < levels; ++i) {
        s += "until predict open=true within 120\nkey " + std::to_string(1 + rng() % 2) + "\n";
        s += "until result within 120\nwait 1.5\ntap btn_Next\nuntil scene within 10\n";
    }
    write_file(dir.path / "soak.txt", s);
    const fs::path trace = dir.path / "trace.jsonl";
    Child c = start_game({"--headless", "--assets", assets_root().string(), "--data-dir", (dir.path / "data").string(),
                          "--script", (dir.path / "soak.txt").string(), "--trace", trace.string(), "--ads", "never",
                          "--seed", std::to_string(seed())},
                         dir.path / "stderr.txt");
    long baseline = -1, peak = 0;
    int status = 0;
    while (waitpid(c.pid, &status, WNOHANG) == 0) {
        long rss = rss_kb(c.pid);
        if (baseline < 0 && levels_started(trace) > warm) baseline = rss;
        if (baseline >= 0) peak = std::max(peak, rss);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_file(dir.path / "stderr.txt");
    EXPECT_GE(levels_started(trace), levels) << "the run ended early";
    ASSERT_GT(baseline, 0) << "the run ended before the baseline";
    // Growth beyond a small bound after warming up is a leak: 10 % or 16 MB, whichever is more.
    EXPECT_LE(peak - baseline, std::max(baseline / 10, 16L * 1024))
        << "resident memory went from " << baseline << " kB to " << peak << " kB over " << levels - warm << " levels";
    RecordProperty("baseline_kb", static_cast<int>(baseline));
    RecordProperty("peak_kb", static_cast<int>(peak));
    std::printf("soak: %d levels, resident %ld kB after %ld levels, peak %ld kB after\n", levels, baseline, warm, peak);
}

}  // namespace
}  // namespace reliability
