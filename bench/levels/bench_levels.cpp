// Every story's frames with the real renderer, beside an empty frame measured in the same
// process, and the headless runner's speed over a play list. Measured, never asserted.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/levels/bench_levels
//       [--levels 6,12,15 | all] [--sizes 1280x720,1920x1080] [--turns both] [--write bench/README.md]
//   taskset -c 2 build/bench/levels/bench_levels --headless [--list 1]
//
// Each level at each size is played in a child process of its own (so that its peak memory
// is its own): SDL's software renderer in a hidden window, vsync off; an empty world with a
// camera (clear and present) timed for 300 frames before the level and 300 after; then the
// level booted through the start screen, played from its start to its result and two seconds
// more, the first card tapped a second after the prediction opens. Each frame is the
// runtime's whole frame (update, animators, draw, present) at 1/60 s of game time. Reported
// per level: the median frame, the worst one-second window (the highest mean of 60 frames
// in a row), the worst frame (the scene's first frame, which rasterises its pictures, is
// reported apart), each also as a ratio to the empty frame's median, and the child's peak
// resident set (VmHWM). `--turns both` plays each level twice, the second time with SDL's
// own turning copy, and gives the ratio of the two. `--write` puts the table into the file
// between the lines <!-- levels --> and <!-- /levels -->.
//
// --headless: the levels of a play list (Data_Level.json's list_Level_N) played one after
// another with the null renderer, as the headless runner does; game seconds over wall seconds.
#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/headless.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

namespace {

constexpr int kAnchorFrames = 300;
constexpr int kWindow = 60;  // one second of frames
constexpr double kDt = 1.0 / 60;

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

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("foresight-bench-levels-" + std::to_string(::getpid())) / name;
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

// Plays levels in `rt` from their start to their result and two seconds more, the first
// card tapped a second after the prediction opens.
class Player {
public:
    explicit Player(engine::Runtime& rt) : rt_(rt) {
        rt.trace().add_sink([this](const json& ev) {
            std::string e = ev.value("ev", "");
            if (e == "predict" && ev.value("open", false)) predicting_ = true;
            if (e == "result") result_ = true;
        });
    }
    // The first level is booted through the start screen, the next ones loaded in its
    // place; `frame_ms` gets each frame's time (null: only counted). False when it never
    // reached a result.
    bool play(const std::string& scene, std::vector<double>* frame_ms, long& frames) {
        predicting_ = result_ = false;
        if (first_) {
            app::Options boot;
            boot.via = "Start";
            boot.scene = scene;
            app::load_first_scene(boot, rt_, kDt);
            first_ = false;
        } else {
            rt_.load_scene_now(scene);
        }
        int since_predict = -1, after = 0;
        for (int n = 0; n < 60 * 240 && after < 120; ++n, ++frames) {
            auto t0 = frame_ms ? Clock::now() : Clock::time_point{};
            rt_.frame(kDt);
            if (frame_ms) frame_ms->push_back(ms_since(t0));
            if (predicting_ && since_predict < 0) since_predict = 0;
            if (since_predict >= 0 && ++since_predict == 60)
                for (engine::Button* b : rt_.all<engine::Button>())
                    if (b->game_object().name() == "btn_Happy" && b->is_active_and_enabled()) {
                        b->click();
                        break;
                    }
            if (result_) ++after;
        }
        return result_;
    }

private:
    engine::Runtime& rt_;
    bool first_ = true, predicting_ = false, result_ = false;
};

// ---- one level at one size, in a child process ----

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
        std::unique_ptr<engine::Renderer> renderer = engine::make_sdl_renderer(window, {.own_turns = !sdl_turns});
        std::vector<double> anchor;
        auto time_empty = [&] {
            engine::Runtime empty(runtime_options("empty", w, h));
            empty.world().create("Main Camera").add_component<engine::Camera>();
            empty.set_renderer(renderer.get());
            renderer->use_assets(empty.assets());
            for (int i = 0; i < 30; ++i) empty.frame(kDt);
            for (int i = 0; i < kAnchorFrames; ++i) {
                auto t0 = Clock::now();
                empty.frame(kDt);
                anchor.push_back(ms_since(t0));
            }
            empty.set_renderer(nullptr);
        };
        time_empty();
        std::vector<double> frames;
        bool ok = false;
        {
            engine::Runtime rt(runtime_options("level", w, h));
            rt.set_renderer(renderer.get());
            renderer->use_assets(rt.assets());
            long count = 0;
            ok = Player(rt).play(scene, &frames, count);
            rt.set_renderer(nullptr);
        }
        long peak = peak_kb();
        time_empty();
        double worst_window = 0, worst = 0;
        for (size_t i = 1; i < frames.size(); ++i) worst = std::max(worst, frames[i]);
        double sum = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            sum += frames[i];
            if (i > kWindow) sum -= frames[i - kWindow];
            if (i >= kWindow) worst_window = std::max(worst_window, sum / kWindow);
        }
        out = {{"scene", scene},
               {"w", w},
               {"h", h},
               {"ok", ok},
               {"frames", frames.size()},
               {"anchor", median(anchor)},
               {"median", median(std::vector<double>(frames.begin() + std::min<size_t>(1, frames.size()), frames.end()))},
               {"window", worst_window},
               {"worst", worst},
               {"first", frames.empty() ? 0.0 : frames[0]},
               {"peak_kb", peak}};
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

// ---- the table ----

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

json run_child(const std::string& self, const std::string& scene, int w, int h, bool sdl_turns) {
    std::string cmd = "'" + self + "' --one " + scene + " --size " + std::to_string(w) + "x" + std::to_string(h) +
                      (sdl_turns ? " --sdl-turns" : "") + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string text;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    int status = ::pclose(p);
    size_t at = text.rfind('{');
    if (status != 0 || at == std::string::npos) return {};
    try {
        return json::parse(text.substr(at));
    } catch (const std::exception&) {
        return {};
    }
}

std::string fmt(const char* f, double a, double b) {
    char s[64];
    std::snprintf(s, sizeof s, f, a, b);
    return s;
}

int run_table(const std::string& self, const std::vector<std::string>& levels, const std::vector<std::pair<int, int>>& sizes,
              bool both_turns, const std::string& write_to) {
    std::ostringstream table;
    table << "| level | size | frames | empty frame | median | worst 1 s window | worst frame | first frame | peak memory |";
    if (both_turns) table << " median with SDL's turning | ratio |";
    table << "\n|---|---|---|---|---|---|---|---|---|" << (both_turns ? "---|---|" : "") << "\n";
    std::printf("%s", table.str().c_str());
    int bad = 0;
    for (auto [w, h] : sizes)
        for (const std::string& scene : levels) {
            json r = run_child(self, scene, w, h, false);
            if (r.is_null()) {
                std::fprintf(stderr, "bench_levels: %s at %dx%d failed\n", scene.c_str(), w, h);
                bad = 1;
                continue;
            }
            double a = r["anchor"];
            std::ostringstream row;
            row << "| " << scene.substr(5) << " | " << w << "×" << h << " | " << r["frames"].get<long>() << (r["ok"] ? "" : " (no result)")
                << " | " << fmt("%.2f ms", a, 0) << " | " << fmt("%.2f ms (%.1f×)", r["median"], r["median"].get<double>() / a)
                << " | " << fmt("%.2f ms (%.1f×)", r["window"], r["window"].get<double>() / a) << " | "
                << fmt("%.1f ms (%.0f×)", r["worst"], r["worst"].get<double>() / a) << " | "
                << fmt("%.0f ms", r["first"], 0) << " | " << fmt("%.0f MB", r["peak_kb"].get<double>() / 1024, 0) << " |";
            if (both_turns) {
                json s = run_child(self, scene, w, h, true);
                if (!s.is_null())
                    row << " " << fmt("%.2f ms", s["median"], 0) << " | "
                        << fmt("%.2f×", r["median"].get<double>() / s["median"].get<double>(), 0) << " |";
                else
                    row << " — | — |";
            }
            row << "\n";
            std::printf("%s", row.str().c_str());
            std::fflush(stdout);
            table << row.str();
        }
    if (!write_to.empty()) {
        std::ifstream in(write_to);
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        const std::string open = "<!-- levels -->\n", close = "<!-- /levels -->";
        size_t a = text.find(open), b = text.find(close);
        if (a == std::string::npos || b == std::string::npos || b < a) {
            std::fprintf(stderr, "bench_levels: %s has no <!-- levels --> ... <!-- /levels --> lines\n", write_to.c_str());
            return 1;
        }
        text = text.substr(0, a + open.size()) + table.str() + text.substr(b);
        std::ofstream(write_to) << text;
        std::printf("written into %s\n", write_to.c_str());
    }
    return bad;
}

// ---- headless ----

int run_headless(int list) {
    app::register_all_types();
    std::ifstream in(fs::path(FORESIGHT_SOURCE_DIR) / "assets" / "data" / "Data_Level.json");
    json data = json::parse(in, nullptr, false);
    std::string key = "list_Level_" + std::to_string(list);
    std::vector<std::string> levels;
    auto collect = [&](const json& j, auto&& self) -> void {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == key && it->is_array()) {
                    for (const json& v : *it) levels.push_back(v.is_string() ? v.get<std::string>() : "Level" + std::to_string(v.get<int>()));
                    return;
                }
                self(*it, self);
            }
        } else if (j.is_array()) {
            for (const json& v : j) self(v, self);
        }
    };
    collect(data, collect);
    if (levels.empty()) {
        std::fprintf(stderr, "bench_levels: no %s in Data_Level.json\n", key.c_str());
        return 1;
    }
    // One session, as a player goes through the list: the assets are read once.
    engine::NullRenderer null;
    engine::Runtime rt(runtime_options("headless", 1280, 720));
    rt.set_renderer(&null);
    Player player(rt);
    long frames = 0;
    std::printf("Headless, null renderer, play list %d (%zu levels), one session:\n", list, levels.size());
    auto t0 = Clock::now();
    for (std::string scene : levels) {
        if (scene.rfind("Level", 0) != 0) scene = "Level" + scene;
        long before = frames;
        auto t1 = Clock::now();
        bool ok = player.play(scene, nullptr, frames);
        double wall = ms_since(t1);
        std::printf("  %-8s %5ld frames %8.1f ms  %6.0f× real time%s\n", scene.c_str(), frames - before, wall,
                    static_cast<double>(frames - before) * kDt * 1000 / wall, ok ? "" : "  (no result)");
    }
    double wall_ms = ms_since(t0), game_s = static_cast<double>(frames) * kDt;
    std::printf("  whole list: %ld frames, %.1f s of play in %.2f s: %.0f× real time (%.1f µs a frame, loads included)\n", frames,
                game_s, wall_ms / 1000, game_s * 1000 / wall_ms, wall_ms * 1000 / static_cast<double>(frames));
    return 0;
}

void usage() {
    std::fprintf(stderr,
                 "usage: bench_levels [--levels 6,12 | all] [--sizes 1280x720,1920x1080] [--turns both] [--write FILE]\n"
                 "       bench_levels --headless [--list N]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string one, levels_arg = "all", sizes_arg = "1280x720,1920x1080", write_to, size_arg;
    bool sdl_turns = false, both_turns = false, headless = false;
    int list = 1;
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
        else if (a == "--turns") both_turns = next() == "both";
        else if (a == "--write") write_to = next();
        else if (a == "--headless") headless = true;
        else if (a == "--list") list = std::atoi(next().c_str());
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
    if (headless) return run_headless(list);
    if (!one.empty()) {
        auto [w, h] = parse_size(size_arg.empty() ? "1280x720" : size_arg);
        return run_one(one, w, h, sdl_turns);
    }
    std::vector<std::string> levels;
    if (levels_arg == "all")
        levels = all_levels();
    else
        for (const std::string& n : split(levels_arg, ',')) levels.push_back("Level" + n);
    std::vector<std::pair<int, int>> sizes;
    for (const std::string& s : split(sizes_arg, ',')) sizes.push_back(parse_size(s));
    std::string self = fs::canonical("/proc/self/exe").string();
    int bad = run_table(self, levels, sizes, both_turns, write_to);
    fs::remove_all(fs::temp_directory_path() / ("foresight-bench-levels-" + std::to_string(::getpid())));
    return bad;
}
