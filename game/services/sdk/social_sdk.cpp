/*
 * Keeps the social service's state as flags on the Host and leaves visible traces of what it was
 * asked to do: trace events, a clipboard copy with a toast, and an event log on disk. Completion
 * handlers go through Host::post, so a caller never gets its answer inside its own call.
 */
#include "game/services/sdk/social_sdk.h"

#include <SDL.h>

#include <fstream>
#include <iostream>

#include "engine/runtime/runtime.h"
#include "game/services/sdk/host.h"
#include "game/texts/ui_texts.h"

namespace game::sdk {

bool Social::is_initialized(engine::Runtime& runtime) { return Host::of(runtime).social_initialized; }

void Social::init(engine::Runtime& runtime, std::function<void()> on_init_complete, std::function<void(bool)>) {
    Host& host = Host::of(runtime);
    engine::Ref<Host> handle = &host;
    host.post([handle, done = std::move(on_init_complete)] {
        if (!handle) return;
        // Set before `done` runs, so a handler that asks is_initialized already gets true.
        handle->social_initialized = true;
        if (done) done();
    });
}

void Social::activate_app(engine::Runtime& runtime) { Host::of(runtime).social_activated = true; }

void Social::share_link(engine::Runtime& runtime, const std::string& content_url, const std::string&, const std::string&,
                        const std::string&, std::function<void(bool)> callback) {
    // The share link is a scene setting like the rate link, and is held to the same rules.
    auto refused = engine::Platform::link_refusal(content_url);
    // A refused link goes to stderr and leaves no "share" event, no clipboard change and no toast;
    // the callback then gets false.
    if (refused) {
        std::cerr << "SOCIAL: refused to share link '" << content_url << "': " << *refused << "\n";
    } else {
        runtime.trace().emit("share", {{"url", content_url}});
    }
    bool copied = false;
    if (!refused && !runtime.headless()) {
        copied = SDL_SetClipboardText(content_url.c_str()) == 0;
        if (!copied) std::cerr << "SOCIAL: cannot copy the link to the clipboard: " << SDL_GetError() << "\n";
    }
    // Headless there is no clipboard, but the player's view of the share is the same.
    if (!refused && (copied || runtime.headless()))
        Host::of(runtime).toast(std::string(texts::ui_text("Link copied", texts::current_language(runtime))));
    // `ok` follows the link check alone: a clipboard failure shows no toast, yet the callback
    // still gets true.
    if (callback) {
        engine::Ref<Host> handle = &Host::of(runtime);
        handle->post([handle, callback, ok = !refused] {
            if (handle) callback(ok);
        });
    }
}

void Social::log_app_event(engine::Runtime& runtime, const std::string& name, std::optional<double> value,
                           const std::map<std::string, std::string>& parameters) {
    nlohmann::json line = {{"name", name}};
    // The "value" key is written even without a number, as JSON null, while "parameters" appears
    // only when there are some. The trace event leaves the parameters out; they go to the file
    // alone.
    line["value"] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    if (!parameters.empty()) line["parameters"] = parameters;
    runtime.trace().emit("app_event", {{"name", name}, {"value", line["value"]}});
    // A failed write is dropped like any other analytics failure.
    std::error_code ec;
    std::filesystem::create_directories(runtime.data_dir(), ec);
    // Append mode keeps the lines of earlier calls and runs.
    std::ofstream out(runtime.data_dir() / "app_events.jsonl", std::ios::app);
    if (out) out << line.dump() << "\n";
}

}  // namespace game::sdk
