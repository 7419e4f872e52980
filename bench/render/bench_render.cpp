// Rendering costs at 1280×720 with SDL's software renderer, and the game's start-up time and
// peak memory, in one run (needs an X display: xvfb-run).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render [--frames N] [--runs N]
//                                                                        [--shot level17.png]
//                                                                        [--only frames|start|memory]
//                                                                        [--driver opengl]
//
// 1. Frames, side by side in one process and hidden windows: (a) an empty world with a
//    camera (clear and present), (b) Level 17 booted through the start screen and held at its
//    turning point with the prediction panel open, (c) the same frame drawn layer by layer
//    (no backdrop). Timed in alternating blocks so that a machine's drift hits all alike;
//    each frame is the runtime's whole frame (update, animators, draw, present) and,
//    separately, the renderer's draw and present alone. Then (d) and (e): the story's frames
//    from the level's start to its turning point, with and without the backdrop.
//    `--driver` picks another SDL render driver for these.
// 2. Cold start: build/foresight --frames 1 in a window, from fork to exit after its first
//    presented frame of the start screen (so shutting down counts too), several runs, with
//    the game's choice of renderer, with the software one and with OpenGL.
// 3. Peak memory: build/foresight --headless --render --via Start --scene Level17 through a
//    prediction and its result, with the same three; the child's peak resident set (VmHWM),
//    read from /proc while it runs (wait4's figure would also count this process's pages at
//    the fork).
#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/headless.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/runtime/runtime.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kW = 1280, kH = 720;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Stats {
    double median = 0, p90 = 0, mean = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p90 = v[std::min(v.size() - 1, v.size() * 9 / 10)];
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    return s;
}

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("foresight-bench-render-" + std::to_string(::getpid())) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

engine::Runtime::Options runtime_options(const std::string& data) {
    engine::Runtime::Options o;
    o.assets_root = fs::path(FORESIGHT_SOURCE_DIR) / "assets";
    o.in_memory_store = true;
    o.headless = true;  // as --headless --render: the real game with the null mixer
    o.screen_size = {kW, kH};
    o.data_dir = scratch(data);
    return o;
}

// ---- 1. frames ----

struct FrameCosts {
    std::vector<double> frame_ms, render_ms;
};

// `n` frames of `rt`, each timed whole, then `n` draws of its world timed alone.
void time_block(engine::Runtime& rt, engine::Renderer& renderer, int n, FrameCosts& out) {
    for (int i = 0; i < n; ++i) {
        auto t0 = Clock::now();
        rt.frame(1.0 / 60);
        out.frame_ms.push_back(ms_since(t0));
    }
    for (int i = 0; i < n; ++i) {
        auto t0 = Clock::now();
        renderer.render(rt.world(), rt.screen_size());
        out.render_ms.push_back(ms_since(t0));
    }
}

struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    std::string name;
};

Window open_window(engine::SdlRendererOptions options) {
    Window w;
    w.window = SDL_CreateWindow("Foresight bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    if (!w.window) return w;
    w.renderer = engine::make_sdl_renderer(w.window, options);
    SDL_RendererInfo info{};
    if (SDL_Renderer* sdl = SDL_GetRenderer(w.window); sdl && SDL_GetRendererInfo(sdl, &info) == 0) w.name = info.name;
    return w;
}

// Level 17 as a player meets it, through the start screen. Stops after `frames_before`
// frames or at its turning point, whichever comes first; the trace says when that is.
struct Level17 {
    engine::Runtime rt;
    bool predicting = false;
    explicit Level17(const std::string& data, engine::Renderer& renderer) : rt(runtime_options(data)) {
        rt.trace().add_sink([this](const nlohmann::json& ev) {
            if (ev.value("ev", "") == "predict" && ev.value("open", false)) predicting = true;
        });
        rt.set_renderer(&renderer);
        renderer.use_assets(rt.assets());
        app::Options boot;
        boot.via = "Start";
        boot.scene = "Level17";
        app::load_first_scene(boot, rt, 1.0 / 60);
    }
};

void print(const char* label, const std::vector<double>& ms) {
    Stats s = stats(ms);
    std::printf("  %-52s %7.3f / %7.3f / %7.3f\n", label, s.median, s.p90, s.mean);
}

// The story's frames from the level's start to its turning point, each timed whole.
std::vector<double> story_frames(const std::string& data, engine::Renderer& renderer, bool& ok) {
    Level17 level(data, renderer);
    std::vector<double> ms;
    for (int i = 0; i < 60 * 60 && !level.predicting; ++i) {
        auto t0 = Clock::now();
        level.rt.frame(1.0 / 60);
        ms.push_back(ms_since(t0));
    }
    ok = ok && level.predicting;
    return ms;
}

int bench_frames(int frames, const std::string& shot, const std::string& driver) {
    // Software unless asked otherwise, and no waiting for the display: this measures
    // drawing, not the refresh rate.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_render: no display (%s); run it under xvfb-run\n", SDL_GetError());
        return 1;
    }
    int result = 0;
    {
        // The game's renderer, and one that draws every layer every frame (no backdrop), for
        // what a frame costs when nothing beneath stays still.
        Window game = open_window({});
        Window every = open_window({.keep_backdrop = false});
        if (!game.renderer || !every.renderer || game.name != driver || every.name != driver) {
            std::fprintf(stderr, "bench_render: no %s renderer in a hidden window (%s)\n", driver.c_str(), SDL_GetError());
            return 1;
        }

        app::register_all_types();
        // (a) nothing but a camera: clear and present.
        engine::Runtime empty(runtime_options("empty"));
        empty.world().create("Main Camera").add_component<engine::Camera>();
        empty.set_renderer(game.renderer.get());

        // (b) Level 17 held at its turning point with the prediction panel open.
        Level17 level("level", *game.renderer);
        for (int i = 0; i < 60 * 60 && !level.predicting; ++i) level.rt.frame(1.0 / 60);
        if (!level.predicting) {
            std::fprintf(stderr, "bench_render: Level 17 never opened its prediction panel\n");
            result = 1;
        }
        // Let the panel's opening clip finish (real time runs while game time is frozen),
        // and every picture reach the caches.
        for (int i = 0; i < 90; ++i) level.rt.frame(1.0 / 60);
        for (int i = 0; i < 30; ++i) empty.frame(1.0 / 60);
        for (int i = 0; i < 30; ++i) every.renderer->render(level.rt.world(), level.rt.screen_size());

        FrameCosts a, b, c;
        const int block = 60;
        for (int done = 0; done < frames; done += block) {
            time_block(empty, *game.renderer, block, a);
            time_block(level.rt, *game.renderer, block, b);
            level.rt.set_renderer(every.renderer.get());
            time_block(level.rt, *every.renderer, block, c);
            level.rt.set_renderer(game.renderer.get());
        }
        std::printf("Frames at %dx%d, %s renderer, %zu frames each (ms: median / p90 / mean)\n", kW, kH, driver.c_str(),
                    a.frame_ms.size());
        print("(a) empty world, whole frame", a.frame_ms);
        print("(b) Level 17, prediction open, whole frame", b.frame_ms);
        print("(c) the same, every layer drawn each frame", c.frame_ms);
        print("(a) empty world, draw + present only", a.render_ms);
        print("(b) Level 17, draw + present only", b.render_ms);
        print("(c) every layer, draw + present only", c.render_ms);
        double ea = stats(a.frame_ms).median, ra = stats(a.render_ms).median;
        std::printf("  ratios to (a), medians: (b) %.2fx whole frame, %.2fx draw + present; (c) %.2fx, %.2fx\n",
                    stats(b.frame_ms).median / ea, stats(b.render_ms).median / ra, stats(c.frame_ms).median / ea,
                    stats(c.render_ms).median / ra);
        engine::sdl::DrawList list;
        list.build(level.rt.world(), level.rt.screen_size());
        int kinds[4] = {};
        for (const auto& item : list.items()) ++kinds[static_cast<int>(item.kind)];
        std::printf("  (b) draws %zu items: %d sprites, %d images, %d texts, %d particle systems\n", list.items().size(), kinds[0],
                    kinds[1], kinds[2], kinds[3]);
        if (!shot.empty()) {
            game.renderer->render(level.rt.world(), level.rt.screen_size());
            if (game.renderer->capture_png(shot, level.rt.screen_size())) std::printf("  (b) as drawn: %s\n", shot.c_str());
        }
        empty.set_renderer(nullptr);
        level.rt.set_renderer(nullptr);

        // (d) the story playing: characters move over the still park.
        bool ok = true;
        std::vector<double> d = story_frames("story", *game.renderer, ok);
        std::vector<double> e = story_frames("story-every", *every.renderer, ok);
        if (!ok) result = 1;
        std::printf("Level 17 from its start to the turning point, %zu frames, whole frame (ms: median / p90 / mean)\n", d.size());
        print("(d) as the game draws it", d);
        print("(e) every layer drawn each frame", e);
        // The first frames rasterise the level's pictures; the rest is the story itself.
        std::vector<double> d_rest(d.begin() + std::min<size_t>(d.size(), 30), d.end());
        print("(d) without its first 30 frames", d_rest);
        std::printf("  ratio (d)/(a), medians: %.2fx\n", stats(d).median / ea);
        every.renderer.reset();
        game.renderer.reset();
        SDL_DestroyWindow(every.window);
        SDL_DestroyWindow(game.window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

// ---- 2 and 3. whole processes ----

struct Run {
    int status = -1;
    double wall_ms = 0;
    long peak_kb = 0;  // the child's VmHWM
};

Run run_game(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> all = {std::string(FORESIGHT_BINARY_DIR) + "/foresight"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    auto t0 = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // VmHWM belongs to the running program: sampled until it exits, the last sample is its
    // peak to within a few milliseconds of the end. Samples from before the exec (the forked
    // copy of this process) do not count.
    int raw = 0;
    std::string proc = "/proc/" + std::to_string(pid);
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        std::string comm;
        std::getline(std::ifstream(proc + "/comm"), comm);
        if (comm != "foresight") {
            ::usleep(500);
            continue;
        }
        std::ifstream status(proc + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) r.peak_kb = std::max(r.peak_kb, std::atol(line.c_str() + 6));
        ::usleep(2000);
    }
    r.wall_ms = ms_since(t0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return r;
}

// The game's own choice (accelerated when the machine has a graphics card; under Xvfb the
// only OpenGL is Mesa's llvmpipe on the CPU, which the game passes over for SDL's software
// renderer), SDL's software renderer asked for through SDL's environment hint, and OpenGL
// asked for the same way (llvmpipe here).
using Env = std::vector<std::pair<std::string, std::string>>;
const std::vector<std::pair<const char*, Env>> kRenderers = {
    {"default", {}}, {"software", {{"SDL_RENDER_DRIVER", "software"}}}, {"opengl", {{"SDL_RENDER_DRIVER", "opengl"}}}};

int bench_cold_start(int runs) {
    int result = 0;
    std::printf("Cold start: fork to exit after the first presented frame of the start screen, %dx%d window, %d runs (ms)\n", kW,
                kH, runs);
    for (auto& [label, env] : kRenderers) {
        std::vector<double> wall;
        for (int i = 0; i < runs; ++i) {
            fs::path data = scratch("cold-" + std::to_string(i));
            Run r = run_game({"--frames", "1", "--size", std::to_string(kW) + "x" + std::to_string(kH), "--data-dir", data.string()},
                             env);
            if (r.status != 0) {
                std::fprintf(stderr, "bench_render: foresight --frames 1 exited with %d\n", r.status);
                result = 1;
            }
            wall.push_back(r.wall_ms);
        }
        Stats s = stats(wall);
        std::printf("  %-20s median %7.1f   p90 %7.1f   min %7.1f\n", label, s.median, s.p90, *std::min_element(wall.begin(), wall.end()));
    }
    return result;
}

int bench_peak_memory() {
    fs::path dir = scratch("memory");
    std::ofstream(dir / "play.txt") << "until predict open=true within 60\n"
                                       "wait 1\n"
                                       "tap btn_Happy\n"
                                       "until result within 60\n"
                                       "wait 2\n";
    std::printf("Peak memory: foresight --headless --render --via Start --scene Level17, %dx%d, prediction to result\n", kW, kH);
    int result = 0;
    for (auto& [label, env] : kRenderers) {
        fs::remove_all(dir / "data");
        Run r = run_game({"--headless", "--render", "--via", "Start", "--scene", "Level17", "--script", (dir / "play.txt").string(),
                          "--data-dir", (dir / "data").string(), "--size", std::to_string(kW) + "x" + std::to_string(kH)},
                         env);
        std::printf("  %-20s VmHWM %6.1f MB (%ld kB), exit %d\n", label, static_cast<double>(r.peak_kb) / 1024, r.peak_kb,
                    r.status);
        if (r.status != 0) result = 1;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600, runs = 10;
    std::string shot, only, driver = "software";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--frames") frames = std::max(60, std::atoi(argv[i + 1]));
        else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--shot") shot = argv[i + 1];
        else if (a == "--only") only = argv[i + 1];
        else if (a == "--driver") driver = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: bench_render [--frames N] [--runs N] [--shot level17.png] [--only frames|start|memory] [--driver opengl]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: bench_render [--frames N] [--runs N] [--shot level17.png] [--only frames|start|memory] [--driver opengl]\n");
        return 2;
    }
    int bad = 0;
    if (only.empty() || only == "frames") bad |= bench_frames(frames, shot, driver);
    if (only.empty() || only == "start") bad |= bench_cold_start(runs);
    if (only.empty() || only == "memory") bad |= bench_peak_memory();
    fs::remove_all(fs::temp_directory_path() / ("foresight-bench-render-" + std::to_string(::getpid())));
    return bad;
}
