/*
 * Plays a video advert as a Host card and reports the outcome through the caller's callback. If
 * the service is not ready the callback gets Failed at once, inside the call; otherwise it gets
 * Finished when the card closes, by button or by timer alike.
 */
#include "game/services/sdk/video_sdk.h"

#include <memory>

#include "engine/runtime/runtime.h"
#include "game/services/sdk/host.h"

namespace game::sdk {

bool Advertisement::is_supported(engine::Runtime&) { return true; }

void Advertisement::initialize(engine::Runtime& runtime, const std::string&, bool) {
    Host::of(runtime).video_initialized = true;
}

bool Advertisement::is_initialized(engine::Runtime& runtime) { return Host::of(runtime).video_initialized; }

bool Advertisement::is_ready(engine::Runtime& runtime) {
    return is_initialized(runtime) && runtime.setting("video", "ready") == "ready";
}

void Advertisement::show(engine::Runtime& runtime, const std::string& placement, ShowOptions options) {
    if (!is_ready(runtime)) {
        if (options.result_callback) options.result_callback(ShowResult::Failed);
        return;
    }
    runtime.trace().emit("ad", {{"kind", "video"}, {"placement", placement}});
    // Held by shared pointer, so copies of the close handler all refer to one callback.
    // Ad_Card::close runs its handler at most once.
    auto callback = std::make_shared<std::function<void(ShowResult)>>(std::move(options.result_callback));
    Host::of(runtime).open_card("Ad_Video", "Video advert", {{"placement", placement}}, [callback] {
        if (*callback) (*callback)(ShowResult::Finished);
    });
}

}  // namespace game::sdk
