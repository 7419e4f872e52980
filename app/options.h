// Command-line options of the foresight executable (see docs/headless.md).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace app {

struct Options {
    bool headless = false;
    bool check_scenes = false;
    bool render = false;  // headless with the real renderer (hidden window) for screenshots
    bool help = false;
    std::string script, trace, scene;
    std::string via;  // a scene to boot through before --scene (e.g. Start, for its director)
    std::optional<long> frames;
    engine::Runtime::Options runtime;
    std::vector<std::pair<double, std::string>> screenshots;  // --screenshot-at SECONDS:PATH
};

// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace app
