/*
 * Wraps the social SDK for the rest of the game: awake() makes sure the app is activated, and the
 * other methods share the store link, open it for rating, or log events. Sharing and rating use
 * the same platform-dependent link.
 */
#include "game/services/FBAPI.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/social_sdk.h"

namespace game {

void FBAPI::awake() {
    Instance = this;
    engine::Runtime& rt = runtime();
    if (sdk::Social::is_initialized(rt)) {
        sdk::Social::activate_app(rt);
    } else {
        // Activation waits for the callback because the SDK has to be initialised first; the
        // callback holds the runtime, not this component.
        sdk::Social::init(rt, [&rt] { sdk::Social::activate_app(rt); }, nullptr);
    }
}

void FBAPI::on_enable() {
    sdk::Social::init(runtime(), [] {}, [](bool) {});
}

const std::string& FBAPI::chosen_link() const {
    return runtime().platform().id() == engine::PlatformId::IOS ? linkIOS : linkADR;
}

void FBAPI::OnClickShare() { sdk::Social::share_link(runtime(), chosen_link(), "", "", "", nullptr); }

void FBAPI::Ratting() { runtime().platform().open_link(chosen_link()); }

void FBAPI::PostEvent(const std::string& stringPost) {
    sdk::Social::log_app_event(runtime(), "fb_mobile_tutorial_completion", std::nullopt, {{"fb_content_id", stringPost}});
}

void FBAPI::PostEvent_String(const std::string& str) {
    // Events sent before initialisation are dropped, not queued.
    if (!sdk::Social::is_initialized(runtime())) return;
    // With vesion 3 and str "12" the event is named "3_12" and carries the value 1.0.
    sdk::Social::log_app_event(runtime(), std::to_string(vesion) + "_" + str, 1.0, {});
}

void FBAPI::describe_type() {
    engine::describe<FBAPI>("FBAPI")
        .field("vesion", &FBAPI::vesion)
        .field("linkADR", &FBAPI::linkADR)
        .field("linkIOS", &FBAPI::linkIOS)
        .op("OnClickShare", &FBAPI::OnClickShare)
        .op("Ratting", &FBAPI::Ratting)
        .op("PostEvent", &FBAPI::PostEvent)
        .op("PostEvent_String", &FBAPI::PostEvent_String)
        .add();
}

}  // namespace game
