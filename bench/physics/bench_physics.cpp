// Physics cost, headless: one step of 200 falling bodies, and a physics level's whole
// headless frame beside Level 17's (no physics), measured side by side in one run.
//   build/bench/physics/bench_physics [--runs N] [--level N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

using namespace engine;
using Steady = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 200 bodies (boxes and circles, 20 across, 10 high) dropped on a floor; the microseconds a
// step takes over their first 150 steps (falling, piling, most still awake).
double step_200_bodies() {
    World world;
    Physics physics;
    world.create("floor").add_component<EdgeCollider2D>().set_points({{-30, 0}, {30, 0}});
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.create("b" + std::to_string(i));
        o.transform().set_local_position({static_cast<float>(i % 20) * 1.1f - 11, 1.0f + static_cast<float>(i / 20) * 1.2f, 0});
        o.add_component<Rigidbody2D>();
        if (i % 2) o.add_component<BoxCollider2D>();
        else o.add_component<CircleCollider2D>();
    }
    auto t0 = Steady::now();
    for (int s = 0; s < 150; ++s) physics.step(world, 0.02);
    return std::chrono::duration<double, std::micro>(Steady::now() - t0).count() / 150;
}

Runtime::Options options() {
    app::register_all_types();
    Runtime::Options o;
    o.assets_root = std::filesystem::path(FORESIGHT_SOURCE_DIR) / "assets";
    o.in_memory_store = true;
    o.headless = true;
    o.platform.seeded = true;
    return o;
}

bool has_event(const std::vector<nlohmann::json>& seen, size_t from, const char* ev) {
    for (size_t i = from; i < seen.size(); ++i)
        if (seen[i]["ev"] == ev) return true;
    return false;
}

// A level played headless from its load to its result, choosing `choice`: the mean
// microseconds of one frame (the whole frame: components, physics, animators, null render).
double level_frame(int level, const char* choice) {
    NullRenderer renderer;
    Runtime rt(options());
    rt.set_renderer(&renderer);
    std::vector<nlohmann::json> seen;
    rt.trace().add_sink([&](const nlohmann::json& e) {
        if (e["ev"] == "predict" || e["ev"] == "result") seen.push_back(e);
    });
    rt.load_scene_now("Start");
    rt.frame(1.0 / 60);
    rt.load_scene_now("Level" + std::to_string(level));
    long frames = 0;
    auto t0 = Steady::now();
    bool chose = false;
    for (long n = 0; n < 60 * 120 && !has_event(seen, 0, "result"); ++n, ++frames) {
        rt.frame(1.0 / 60);
        if (!chose && has_event(seen, 0, "predict") && n % 60 == 0) {
            for (Button* b : rt.all<Button>())
                if (b->game_object().name() == choice && b->is_active_and_enabled()) b->click();
            chose = true;
        }
    }
    if (!has_event(seen, 0, "result")) std::fprintf(stderr, "Level %d: no result within two minutes\n", level);
    return std::chrono::duration<double, std::micro>(Steady::now() - t0).count() / static_cast<double>(frames);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5, level = 16;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--level")) level = std::atoi(argv[i + 1]);
    }
    std::vector<double> steps, physics_level, plain_level;
    for (int r = 0; r < runs; ++r) {
        steps.push_back(step_200_bodies());
        physics_level.push_back(level_frame(level, "btn_Sad"));
        plain_level.push_back(level_frame(17, "btn_Happy"));
    }
    double a = median(physics_level), b = median(plain_level);
    std::printf("physics step, 200 bodies:           %8.1f us\n", median(steps));
    std::printf("Level %d headless frame (physics):  %8.1f us\n", level, a);
    std::printf("Level 17 headless frame (none):     %8.1f us\n", b);
    std::printf("ratio Level %d / Level 17:          %8.2fx (aim <= 2x)\n", level, a / b);
    return 0;
}
