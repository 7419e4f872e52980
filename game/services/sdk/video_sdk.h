// Stand-in for the video advertising SDK: a full-screen video card naming its placement,
// closed by "btn_Close_Ad" or after 5 s of real time. Supported on every platform; ready
// once initialised and while the setting "video" is "ready" (the default).
// Trace: "ad" {kind: video, placement}; closing gives "ad" {kind: close}.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace game::sdk {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> result_callback;
};

class Advertisement {
public:
    static bool is_supported(engine::Runtime& runtime);
    static void initialize(engine::Runtime& runtime, const std::string& game_id, bool test_mode);
    static bool is_initialized(engine::Runtime& runtime);
    static bool is_ready(engine::Runtime& runtime);
    static void show(engine::Runtime& runtime, const std::string& placement, ShowOptions options);
};

}  // namespace game::sdk
