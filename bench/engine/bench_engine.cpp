// Frame cost and scene load cost of the engine, headless.
//   build/bench/engine/bench_engine
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"

using namespace engine;

namespace {

// Loop never finishes, so a started sequence stays alive for the whole benchmark. It alternates
// wait and wait_real so that both kinds of waiting are part of the measured frames.
struct Looper : Component {
    int beats = 0;
    Sequence Loop() {
        for (;;) {
            ++beats;
            co_await wait(0.25);
            co_await wait_real(0.1);
        }
    }
};

// Writes a small asset tree under a fixed directory name, so a later call overwrites the same
// files. Each stream is a temporary that closes at the end of its statement, which leaves the
// files complete before a runtime reads them.
std::filesystem::path temp_assets() {
    auto dir = std::filesystem::temp_directory_path() / "foresight-bench-assets";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "animations");
    std::ifstream src(std::string(FORESIGHT_SOURCE_DIR) + "/assets/animations/common/idle_breathe.json");
    std::ofstream(dir / "animations/breathe.json") << src.rdbuf();
    std::ofstream(dir / "animations/ctrl.json") << R"({"parameters": {"1": "trigger"}, "default_state": "Idle",
        "states": {"Idle": {"clip": "animations/breathe.json"}}, "transitions": []})";
    // A 300-object scene: 30 groups of 10, each group one animator on its root.
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < 30; ++g) {
        nlohmann::json kids = nlohmann::json::array();
        for (int k = 0; k < 9; ++k) kids.push_back({{"name", "k" + std::to_string(k)}, {"position", {k, g}}});
        objects.push_back({{"name", "g" + std::to_string(g)},
                           {"components", {{{"type", "Animator"}, {"controller", "animations/ctrl.json"}}}},
                           {"children", kids}});
    }
    std::ofstream(dir / "scenes/Big.json") << nlohmann::json{{"objects", objects}}.dump();
    return dir;
}

// Every call writes the assets again, so the benchmarks call it outside their timed loops.
Runtime::Options options() {
    Runtime::Options o;
    o.assets_root = temp_assets();
    o.in_memory_store = true;
    o.headless = true;
    return o;
}

// Looper is described by name because start_sequence looks up "Loop" as a string. Both benchmarks
// call this before creating their runtime.
void register_types() {
    register_engine_types();
    describe<Looper>("Looper").sequence("Loop", &Looper::Loop).add();
}

// 500 objects, 100 animators playing a looping clip, 50 running sequences.
void BM_Frame_500Objects_100Animators_50Sequences(benchmark::State& state) {
    register_types();
    Runtime rt(options());
    auto ctrl = rt.assets().load<AnimatorController>("animations/ctrl.json");
    for (int i = 0; i < 500; ++i) {
        auto& o = rt.world().create("o" + std::to_string(i));
        // Multiples of 5 below 500 give the 100 animators and multiples of 10 the 50 sequences, so
        // object 5 has an animator alone and object 10 has both.
        if (i % 5 == 0) o.add_component<Animator>().controller = ctrl;
        if (i % 10 == 0) o.add_component<Looper>().start_sequence("Loop");
    }
    // Ten untimed frames let first-frame work settle before measuring starts.
    for (int i = 0; i < 10; ++i) rt.frame(1.0 / 60);
    for (auto _ : state) rt.frame(1.0 / 60);
}
BENCHMARK(BM_Frame_500Objects_100Animators_50Sequences)->Unit(benchmark::kMicrosecond);

// Building and waking a 300-object scene file (parsed once, as the asset cache does).
void BM_Load_300ObjectScene(benchmark::State& state) {
    register_types();
    Runtime rt(options());
    // This first load is untimed, so reading and parsing the file stay out of the figures.
    rt.load_scene_now("Big");
    for (auto _ : state) {
        rt.load_scene_now("Big");
        // The frame is inside the loop, so an iteration's time is one load plus one frame.
        rt.frame(1.0 / 60);
    }
}
BENCHMARK(BM_Load_300ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
