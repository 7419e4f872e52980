// What a durable flush costs: Store write + flush beside a bare write() + fsync() of a small
// file in the same folder, which is the floor for any durable save on that disk.
//
//   bench_store [--dir=<folder>] [benchmark flags]
//
// Times are wall-clock (the work is waiting for the disk, not the CPU).
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir = BENCH_STORE_DIR;

void store_write_flush(benchmark::State& state) {
    const fs::path file = g_dir / "bench-prefs.db";
    fs::remove(file);
    auto store = engine::Store::open(file);
    const int keys = static_cast<int>(state.range(0));
    int32_t n = 0;
    for (auto _ : state) {
        for (int k = 0; k < keys; ++k) store->write("Key_" + std::to_string(k), ++n);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(store_write_flush)->ArgName("keys")->Arg(1)->Arg(16)->UseRealTime();

void file_write_fsync(benchmark::State& state) {
    const fs::path file = g_dir / "bench-plain.bin";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        state.SkipWithError(("cannot create " + file.string() + ": " + std::strerror(errno)).c_str());
        return;
    }
    char record[16] = {};
    int32_t n = 0;
    for (auto _ : state) {
        ++n;
        std::memcpy(record, &n, sizeof n);
        if (::pwrite(fd, record, sizeof record, 0) != sizeof record || ::fsync(fd) != 0) {
            state.SkipWithError(("write or fsync failed: " + std::string(std::strerror(errno))).c_str());
            break;
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(file_write_fsync)->UseRealTime();

// The usual table, then one line relating the two, which is the figure worth recording.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                seconds_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto fsync = seconds_.find("file_write_fsync/real_time");
        if (fsync == seconds_.end()) return;
        for (const auto& [name, seconds] : seconds_)
            if (name.rfind("store_write_flush", 0) == 0)
                GetOutputStream() << fmt::format("{}: {:.1f} us per flush = {:.2f} x write()+fsync() ({:.1f} us)\n",
                                                 name, seconds * 1e6, seconds / fsync->second, fsync->second * 1e6);
    }

private:
    std::map<std::string, double> seconds_;
};

const char* filesystem_note(const fs::path& dir) {
    struct statfs fs_info {};
    if (statfs(dir.c_str(), &fs_info) != 0) return "";
    // 0x01021994 is tmpfs: fsync does nothing there, so neither figure means anything.
    return fs_info.f_type == 0x01021994 ? " (tmpfs: fsync is free here, use --dir on a real disk)" : "";
}

}  // namespace

int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dir=", 6) == 0)
            g_dir = argv[i] + 6;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::error_code ec;
    fs::create_directories(g_dir, ec);
    if (ec) {
        std::fprintf(stderr, "bench_store: cannot create %s: %s\n", g_dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("folder: %s%s\n", g_dir.c_str(), filesystem_note(g_dir));
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* name : {"bench-prefs.db", "bench-prefs.db-wal", "bench-prefs.db-shm", "bench-plain.bin"})
        fs::remove(g_dir / name, ec);
}
