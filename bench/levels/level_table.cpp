/*
 * Measures levels in child processes and turns their JSON reports into a Markdown table with a
 * summary per size. run_table lays out one flat task list, and worker threads claim indices from
 * it, each storing a report under the same index, so the row order doesn't depend on which child
 * finishes first. A null report stands for a failed child from run_child through to the row and
 * the summary. Formatting starts only after the workers are joined. Progress goes to stderr and
 * the table to stdout, then into the file if one is named.
 */
#include "bench/levels/level_table.h"

#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace bench {

namespace {

using nlohmann::json;

// The aims, as ratios to the empty frame of the same process, and the memory bound.
constexpr double kMedianAim = 10, kWindowAim = 20, kFrameAim = 40, kPeakAimMb = 150;

struct Task {
    std::string scene;
    int w, h;
    bool sdl_turns;
};

// Runs one task through the shell and returns its report, or null when the child can't be started,
// exits with a non-zero status or prints no parsable object. The program path is quoted so that
// spaces in it survive the shell.
json run_child(const std::string& self, const Task& t) {
    std::string cmd = "'" + self + "' --one " + t.scene + " --size " + std::to_string(t.w) + "x" + std::to_string(t.h) +
                      (t.sdl_turns ? " --sdl-turns" : "") + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    // The pipe has been read to its end by now, so the child can't be stuck on a full pipe while
    // pclose waits for it.
    int status = ::pclose(p);
    // Anything printed before the report is skipped. Searching for the last brace requires a flat
    // report: with a nested object the parse would start inside it.
    size_t at = text.rfind('{');
    if (status != 0 || at == std::string::npos) return {};
    try {
        return json::parse(text.substr(at));
    } catch (const std::exception&) {
        return {};
    }
}

// A format with a single conversion leaves b unused. Results are cut at 95 bytes, and a × takes
// two of them.
std::string fmt(const char* f, double a, double b = 0) {
    char s[96];
    std::snprintf(s, sizeof s, f, a, b);
    return s;
}

std::string size_name(int w, int h) { return std::to_string(w) + "×" + std::to_string(h); }

// One table line. `sdl` is null when the table lacks the two SDL columns; a pointer to a null
// report means that run failed and gives dashes instead.
std::string row(const Task& t, const json& r, const json* sdl) {
    std::ostringstream s;
    // Drops the five letters of "Level", so "Level17" shows as 17; a scene name shorter than that
    // would throw.
    s << "| " << t.scene.substr(5) << " | " << size_name(t.w, t.h) << " | ";
    if (r.is_null()) {
        s << "failed | | | | | | | |";
        if (sdl) s << " | |";
        return s.str() + "\n";
    }
    // Divisor of each ratio in the row: with an anchor of 0.5 ms, a median of 4 ms prints as "4.00
    // ms (8.0×)".
    const double a = r["anchor"];
    const std::string end = r["end"];
    s << r["frames"].get<long>() << (end == "result" ? "" : " (" + end + ")") << " | " << fmt("%.2f ms", a) << " | "
      << fmt("%.2f ms (%.1f×)", r["median"], r["median"].get<double>() / a) << " | "
      << fmt("%.2f ms (%.1f×)", r["window"], r["window"].get<double>() / a) << " | "
      << fmt("%.1f ms (%.0f×)", r["worst"], r["worst"].get<double>() / a) << fmt(" at %.1f s", r["worst_at"]) << " | ";
    if (r["panel"].is_null())
        s << "— | ";
    else
        s << fmt("%.1f ms (%.0f×)", r["panel"], r["panel"].get<double>() / a) << " | ";
    s << fmt("%.0f + %.0f ms", r["load"], r["first"]) << " | " << fmt("%.0f MB", r["peak_kb"].get<double>() / 1024) << " |";
    if (sdl) {
        if (sdl->is_null())
            s << " — | — |";
        else
            s << " " << fmt("%.2f ms", (*sdl)["median"]) << " | "
              << fmt("%.2f×", r["median"].get<double>() / (*sdl)["median"].get<double>()) << " |";
    }
    return s.str() + "\n";
}

// Per size: how many levels are within each aim, and the worst of each.
std::string summary(const std::vector<Task>& tasks, const std::vector<json>& results, int w, int h) {
    struct Aim {
        const char* what;
        const char* key;
        double bound;
        bool ratio;  // to the empty frame
    };
    // Memory is compared in kB, as reported, so the bound is 150 * 1024 = 153600.
    static const Aim aims[] = {{"median frame within 10×", "median", kMedianAim, true},
                               {"worst one-second window within 20×", "window", kWindowAim, true},
                               {"no frame over 40× (the first apart)", "worst", kFrameAim, true},
                               {"the prediction's opening within 40×", "panel", kFrameAim, true},
                               {"peak of this process within 150 MB", "peak_kb", kPeakAimMb * 1024, false}};
    struct Count {
        int within = 0, of = 0;
        // Below any measured value, so the first level counted takes the place even at 0.
        double worst = -1;
        std::string worst_level;
    };
    std::vector<Count> counts(std::size(aims));
    int failed = 0, unfinished = 0, worst_is_panel = 0, with_panel = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        const Task& t = tasks[i];
        const json& r = results[i];
        if (t.w != w || t.h != h || t.sdl_turns) continue;
        if (r.is_null()) {
            ++failed;
            continue;
        }
        if (r["end"] == "no result") ++unfinished;
        if (!r["panel"].is_null()) {
            ++with_panel;
            // Equality means the opening holds the worst frame itself.
            if (r["panel"].get<double>() >= r["worst"].get<double>()) ++worst_is_panel;
        }
        for (size_t k = 0; k < counts.size(); ++k) {
            const Aim& aim = aims[k];
            Count& c = counts[k];
            // A level without this figure leaves `of` unchanged, so the totals can differ between
            // aims.
            if (r[aim.key].is_null()) continue;
            double v = r[aim.key].get<double>() / (aim.ratio ? r["anchor"].get<double>() : 1);
            ++c.of;
            if (v <= aim.bound) ++c.within;
            if (v > c.worst) c.worst = v, c.worst_level = t.scene.substr(5);
        }
    }
    std::ostringstream s;
    s << "\n" << size_name(w, h) << ":";
    for (size_t i = 0; i < counts.size(); ++i) {
        const Count& c = counts[i];
        s << (i ? ";" : "") << " " << aims[i].what << " in **" << c.within << " of " << c.of << "**";
        if (c.of > 0)
            s << " (worst: Level " << c.worst_level << ", "
              << (aims[i].ratio ? fmt("%.1f×", c.worst) : fmt("%.0f MB", c.worst / 1024)) << ")";
    }
    s << ". The worst frame is in the prediction's opening second in " << worst_is_panel << " of " << with_panel << ".";
    if (unfinished) s << " " << unfinished << " reached no result.";
    if (failed) s << " " << failed << " failed.";
    return s.str() + "\n";
}

}  // namespace

bool write_between_markers(const std::string& file, const std::string& open, const std::string& close,
                           const std::string& text) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    std::string doc = all.str();
    // The newline is part of the search, so the opening marker must end its line.
    size_t a = doc.find(open + "\n");
    size_t b = a == std::string::npos ? a : doc.find(close, a);
    if (!in || a == std::string::npos || b == std::string::npos) {
        std::fprintf(stderr, "bench_levels: %s has no %s ... %s lines\n", file.c_str(), open.c_str(), close.c_str());
        return false;
    }
    // Keeps the opening line with its newline and everything from the closing marker on. `text`
    // should end in a newline, or the closing marker loses its own line.
    doc = doc.substr(0, a + open.size() + 1) + text + doc.substr(b);
    std::ofstream(file) << doc;
    return true;
}

int run_table(const TableRun& run) {
    std::vector<Task> tasks;
    for (auto [w, h] : run.sizes)
        for (const std::string& scene : run.levels) {
            tasks.push_back({scene, w, h, false});
            // Must directly follow its plain twin: the row loop finds it at i + 1.
            if (run.both_turns) tasks.push_back({scene, w, h, true});
        }
    // Sized before the threads start, so each worker writes its own element without a lock and
    // nothing reallocates.
    std::vector<json> results(tasks.size());
    std::atomic<size_t> next{0};
    std::mutex out;
    size_t done = 0;
    auto worker = [&] {
        // The atomic increment hands each index to one worker. With 3 tasks and 2 jobs, `next`
        // ends at 5, as each worker draws one index past the end before stopping.
        for (size_t i; (i = next++) < tasks.size();) {
            results[i] = run_child(run.self, tasks[i]);
            // Taken only after the child has finished, so children still run in parallel; it
            // guards `done` and keeps progress lines whole.
            std::lock_guard lock(out);
            std::fprintf(stderr, "bench_levels: [%zu/%zu] %s at %dx%d%s%s\n", ++done, tasks.size(), tasks[i].scene.c_str(),
                         tasks[i].w, tasks[i].h, tasks[i].sdl_turns ? " (SDL's turning)" : "",
                         results[i].is_null() ? " failed" : "");
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < std::max(1, run.jobs); ++j) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    std::ostringstream table;
    // Ten columns, or twelve with both turnings; row() must produce the same number, failed rows
    // included.
    table << "| level | size | frames | empty frame | median | worst 1 s window | worst frame | prediction opening | load + first frame | peak memory |";
    if (run.both_turns) table << " median with SDL's turning | ratio |";
    table << "\n|---|---|---|---|---|---|---|---|---|---|" << (run.both_turns ? "---|---|" : "") << "\n";
    int bad = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].sdl_turns) continue;
        if (results[i].is_null()) bad = 1;
        table << row(tasks[i], results[i], run.both_turns ? &results[i + 1] : nullptr);
    }
    for (auto [w, h] : run.sizes) table << summary(tasks, results, w, h);
    std::printf("%s", table.str().c_str());
    if (!run.write_to.empty()) {
        // The table is already on stdout, so missing markers lose only the file copy and make the
        // result 1.
        if (!write_between_markers(run.write_to, "<!-- levels -->", "<!-- /levels -->", table.str())) return 1;
        std::printf("written into %s\n", run.write_to.c_str());
    }
    return bad;
}

}  // namespace bench
