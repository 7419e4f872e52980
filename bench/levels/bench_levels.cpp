// Every story's frames with the real renderer, beside an empty frame measured in the same
// process, and the headless runner's speed over a play list. Measured, never asserted.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/levels/bench_levels
//       [--levels 6,12,15 | all] [--sizes 1280x720,1920x1080] [--jobs N] [--turns both] [--write bench/README.md]
//   taskset -c 2 build/bench/levels/bench_levels --headless [--list 1] [--runs 5]
//
// Each level at each size is played in a child process of its own (so that its peak memory
// is its own), `--jobs` of them at once: SDL's software renderer in a hidden window, vsync
// off; an empty world with a camera (clear and present) timed for 300 frames before the
// level and 300 after; then the level booted through the start screen and played by the
// benchmarks' player (level_player.h). Each frame is the runtime's whole frame (update,
// animators, draw, present) at 1/60 s of game time. Reported per level: the median frame,
// the worst one-second window (the highest mean of 60 frames in a row), the worst frame and
// when it came (the scene's first frame, which rasterises its pictures, and the building of
// the scene before it are reported apart), the worst frame of the second after the
// prediction opens, each also as a ratio to the empty frame's median, and the child's peak
// resident set (VmHWM). `--turns both` plays each level twice, the second time with SDL's own
// turning copy, and gives the ratio of the two. `--write` puts the table into the file
// between the lines <!-- levels --> and <!-- /levels -->.
//
// --headless: the levels of a play list (Data_Level.json's list_Level_N) played one after
// another in one session with the null renderer, `--runs` times; game seconds over wall
// seconds, the median run.
#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/game_setup.h"
#include "bench/levels/level_player.h"
#include "bench/levels/level_table.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using bench::kFrameSeconds;

namespace {

constexpr int kAnchorFrames = 300;
constexpr int kWindow = 60;  // one second of frames

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peak_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

fs::path scratch_root() { return fs::temp_directory_path() / ("foresight-bench-levels-" + std::to_string(::getpid())); }

fs::path scratch(const std::string& name) {
    fs::path p = scratch_root() / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

engine::Runtime::Options runtime_options(const std::string& data, int w, int h) {
    engine::Runtime::Options o;
    o.assets_root = fs::path(FORESIGHT_SOURCE_DIR) / "assets";
    o.in_memory_store = true;
    o.headless = true;  // as --headless --render: the real game with the null mixer, 1/60 s a frame
    o.screen_size = {static_cast<float>(w), static_cast<float>(h)};
    o.data_dir = scratch(data);
    o.platform.seeded = true;
    return o;
}

// ---- one level at one size, in a child process ----

// The frames' figures: the first frame (index 0) apart from the rest.
json frame_figures(const std::vector<double>& frames, long predict_frame) {
    double worst_window = 0, worst = 0, sum = 0;
    size_t worst_at = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] > worst) worst = frames[i], worst_at = i;
        sum += frames[i];
        if (i > kWindow) sum -= frames[i - kWindow];
        if (i >= kWindow) worst_window = std::max(worst_window, sum / kWindow);
    }
    if (frames.size() <= kWindow) worst_window = sum / std::max<size_t>(1, frames.size() - 1);
    json panel = nullptr;  // the worst frame of the second from the prediction's opening
    if (predict_frame >= 0) {
        double p = 0;
        for (size_t i = static_cast<size_t>(predict_frame); i < frames.size() && i < static_cast<size_t>(predict_frame) + kWindow; ++i)
            p = std::max(p, frames[i]);
        panel = p;
    }
    return {{"frames", frames.size()},
            {"median", median(std::vector<double>(frames.begin() + std::min<size_t>(1, frames.size()), frames.end()))},
            {"window", worst_window},
            {"worst", worst},
            {"worst_at", static_cast<double>(worst_at) * kFrameSeconds},
            {"panel", panel},
            {"first", frames.empty() ? 0.0 : frames[0]}};
}

int run_one(const std::string& scene, int w, int h, bool sdl_turns) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_levels: no display (%s); run it under xvfb-run\n", SDL_GetError());
        return 1;
    }
    app::register_all_types();
    json out;
    {
        SDL_Window* window = SDL_CreateWindow("Foresight bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (!window) {
            std::fprintf(stderr, "bench_levels: no window (%s)\n", SDL_GetError());
            return 1;
        }
        std::unique_ptr<engine::Renderer> renderer = engine::make_sdl_renderer(window, {.own_turns = !sdl_turns, .background_pictures = true});
        std::vector<double> anchor;
        auto time_empty = [&] {
            engine::Runtime empty(runtime_options("empty", w, h));
            empty.world().create("Main Camera").add_component<engine::Camera>();
            empty.set_renderer(renderer.get());
            renderer->use_assets(empty.assets());
            for (int i = 0; i < 30; ++i) empty.frame(kFrameSeconds);
            for (int i = 0; i < kAnchorFrames; ++i) {
                auto t0 = Clock::now();
                empty.frame(kFrameSeconds);
                anchor.push_back(ms_since(t0));
            }
            empty.set_renderer(nullptr);
        };
        time_empty();
        std::vector<double> frames;
        bench::LevelPlay play;
        {
            engine::Runtime rt(runtime_options("level", w, h));
            rt.set_renderer(renderer.get());
            renderer->use_assets(rt.assets());
            play = bench::LevelPlayer(rt).play(scene, &frames);
            rt.set_renderer(nullptr);
        }
        long peak = peak_kb();
        time_empty();
        out = frame_figures(frames, play.predict_frame);
        out.update({{"scene", scene},
                    {"w", w},
                    {"h", h},
                    {"end", bench::end_name(play.end)},
                    {"anchor", median(anchor)},
                    {"load", play.load_ms},
                    {"peak_kb", peak}});
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

std::vector<std::string> split(const std::string& s, char c) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, c);)
        if (!part.empty()) out.push_back(part);
    return out;
}

std::vector<std::string> all_levels() {
    std::vector<int> numbers;
    for (const auto& e : fs::directory_iterator(fs::path(FORESIGHT_SOURCE_DIR) / "assets" / "scenes")) {
        std::string name = e.path().stem().string();
        if (name.rfind("Level", 0) == 0 && name.size() > 5 && std::isdigit(static_cast<unsigned char>(name[5])))
            numbers.push_back(std::atoi(name.c_str() + 5));
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> out;
    for (int n : numbers) out.push_back("Level" + std::to_string(n));
    return out;
}

// ---- headless ----

std::vector<std::string> play_list(int list) {
    std::ifstream in(fs::path(FORESIGHT_SOURCE_DIR) / "assets" / "data" / "Data_Level.json");
    json data = json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    const std::string key = "list_Level_" + std::to_string(list);
    if (data.is_object() && data.contains(key) && data[key].is_array())
        for (const json& v : data[key]) levels.push_back("Level" + std::to_string(v.get<int>()));
    return levels;
}

int run_headless(int list, int runs) {
    app::register_all_types();
    std::vector<std::string> levels = play_list(list);
    if (levels.empty()) {
        std::fprintf(stderr, "bench_levels: no list_Level_%d in Data_Level.json\n", list);
        return 1;
    }
    std::printf("Headless, null renderer, play list %d (%zu levels), one session a run, loads included:\n", list, levels.size());
    std::vector<double> speeds;
    for (int run = 1; run <= runs; ++run) {
        // One session, as a player goes through the list: the assets are read once.
        engine::NullRenderer null;
        engine::Runtime rt(runtime_options("headless", 1280, 720));
        rt.set_renderer(&null);
        bench::LevelPlayer player(rt);
        long frames = 0;
        int unfinished = 0;
        auto t0 = Clock::now();
        for (const std::string& scene : levels) {
            auto t1 = Clock::now();
            bench::LevelPlay p = player.play(scene, nullptr);
            double wall = ms_since(t1);
            frames += p.frames;
            if (p.end == bench::LevelEnd::NoResult) ++unfinished;
            if (run == 1)
                std::printf("  %-8s %5ld frames %8.1f ms  %6.0f× real time%s\n", scene.c_str(), p.frames, wall,
                            static_cast<double>(p.frames) * kFrameSeconds * 1000 / wall,
                            p.end == bench::LevelEnd::Result ? "" : (std::string("  (") + bench::end_name(p.end) + ")").c_str());
        }
        double wall_ms = ms_since(t0), game_s = static_cast<double>(frames) * kFrameSeconds;
        speeds.push_back(game_s * 1000 / wall_ms);
        std::printf("  run %d: %ld frames, %.1f s of play in %.2f s: %.0f× real time (%.1f µs a frame)%s\n", run, frames, game_s,
                    wall_ms / 1000, speeds.back(), wall_ms * 1000 / static_cast<double>(frames),
                    unfinished ? (" — " + std::to_string(unfinished) + " levels reached no result").c_str() : "");
        rt.set_renderer(nullptr);
    }
    auto [lo, hi] = std::minmax_element(speeds.begin(), speeds.end());
    std::printf("  %d runs: median %.0f× real time (%.0f–%.0f×)\n", runs, median(speeds), *lo, *hi);
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: bench_levels [--levels 6,12 | all] [--sizes 1280x720,1920x1080] [--jobs N] [--turns both] [--write FILE]\n"
                 "       bench_levels --one LevelN [--size WxH] [--sdl-turns]\n"
                 "       bench_levels --headless [--list N] [--runs N]\n");
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // As the game's own main does (app/main.cpp): pictures of 4 MB and more mapped on their
    // own and handed back when freed. Without it this process's memory and the page faults
    // in its frames would be another program's.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
    std::string one, levels_arg = "all", sizes_arg = "1280x720,1920x1080", size_arg;
    bool sdl_turns = false, headless = false;
    int list = 1, runs = 5;
    bench::TableRun table;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--one") one = next();
        else if (a == "--size") size_arg = next();
        else if (a == "--sdl-turns") sdl_turns = true;
        else if (a == "--levels") levels_arg = next();
        else if (a == "--sizes") sizes_arg = next();
        else if (a == "--jobs") table.jobs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--turns") table.both_turns = next() == "both";
        else if (a == "--write") table.write_to = next();
        else if (a == "--headless") headless = true;
        else if (a == "--list") list = std::atoi(next().c_str());
        else if (a == "--runs") runs = std::max(1, std::atoi(next().c_str()));
        else {
            usage();
            return 2;
        }
    }
    auto parse_size = [](const std::string& s) {
        int w = 0, h = 0;
        std::sscanf(s.c_str(), "%dx%d", &w, &h);
        return std::pair<int, int>{w, h};
    };
    int status = 0;
    if (headless) {
        status = run_headless(list, runs);
    } else if (!one.empty()) {
        auto [w, h] = parse_size(size_arg.empty() ? "1280x720" : size_arg);
        status = run_one(one, w, h, sdl_turns);
    } else {
        if (levels_arg == "all")
            table.levels = all_levels();
        else
            for (const std::string& n : split(levels_arg, ',')) table.levels.push_back("Level" + n);
        for (const std::string& s : split(sizes_arg, ',')) table.sizes.push_back(parse_size(s));
        table.self = fs::canonical("/proc/self/exe").string();
        status = bench::run_table(table);
    }
    fs::remove_all(scratch_root());
    return status;
}
