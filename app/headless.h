// The headless runner: the real game with the null renderer and mixer and a virtual clock
// of exactly 1/60 s of real time per frame, driven by a script (app/script.h).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"

namespace app {

struct RunResult {
    int exit_code = 0;        // 0 ok, 1 a script command failed, 2 bad input, 3 engine errors
    std::string message;      // why it failed, naming the script line
    long frames = 0;
    std::vector<nlohmann::json> events;  // the trace, when asked to keep it
};

inline constexpr double kHeadlessFrame = 1.0 / 60.0;

// Runs the game headless. `script` is the script's text ("" runs until --frames or quit).
RunResult run_headless(const Options& options, const std::string& script, bool keep_events = false);

// The scene a run starts in: --scene, else "Start", else "Demo".
std::string first_scene(const Options& options, const engine::Runtime& runtime);

// Loads the first scene, booting through --via first when it is given.
void load_first_scene(const Options& options, engine::Runtime& runtime, double frame_seconds);

}  // namespace app
