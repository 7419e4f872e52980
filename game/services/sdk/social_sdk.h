// Stand-in for the social network SDK. Initialisation completes on the next frame; app
// events are appended as JSON lines to "app_events.jsonl" in the data folder; sharing copies
// the link to the clipboard (not in headless runs).
// Trace: "app_event" {name, value}; "share" {url}.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace game::sdk {

class Social {
public:
    static bool is_initialized(engine::Runtime& runtime);
    // Both handlers may be empty; on_init_complete runs on the next frame.
    static void init(engine::Runtime& runtime, std::function<void()> on_init_complete,
                     std::function<void(bool)> on_hide_game);
    static void activate_app(engine::Runtime& runtime);
    static void share_link(engine::Runtime& runtime, const std::string& content_url, const std::string& title,
                           const std::string& description, const std::string& photo_url,
                           std::function<void(bool)> callback);
    static void log_app_event(engine::Runtime& runtime, const std::string& name, std::optional<double> value,
                              const std::map<std::string, std::string>& parameters);
};

}  // namespace game::sdk
