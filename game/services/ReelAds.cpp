/*
 * Initialises the video SDK with the id for the current platform and shows a video on request.
 * Both show methods give up quietly when no video is ready, so a caller that must know beforehand
 * asks ReelAdsloaded().
 */
#include "game/services/ReelAds.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/video_sdk.h"

namespace game {

namespace {
constexpr const char* kPlacement = "rewardedVideo";
}

void ReelAds::awake() {
    Instance = this;
    engine::Runtime& rt = runtime();
    // On an unsupported device the SDK is left uninitialised, but Instance is already set, so
    // callers can still reach the component.
    if (!sdk::Advertisement::is_supported(rt)) return;
    switch (rt.platform().id()) {
        case engine::PlatformId::Android: sdk::Advertisement::initialize(rt, idadsAndroid, false); break;
        case engine::PlatformId::IOS: sdk::Advertisement::initialize(rt, idadsIphone, false); break;
        default: break;  // no video service elsewhere
    }
}

bool ReelAds::ReelAdsloaded() { return sdk::Advertisement::is_ready(runtime()); }

void ReelAds::ShowReelADS() {
    if (!sdk::Advertisement::is_ready(runtime())) return;
    sdk::Advertisement::show(runtime(), kPlacement, {[](sdk::ShowResult) {}});
}

// Works exactly as ShowReelADS() does; this is the one AdmodADS calls for its video turn. The
// result handler is empty, so watching to the end or skipping makes no difference.
void ReelAds::ShowReelADS_Admob() {
    if (!sdk::Advertisement::is_ready(runtime())) return;
    sdk::Advertisement::show(runtime(), kPlacement, {[](sdk::ShowResult) {}});
}

void ReelAds::describe_type() {
    engine::describe<ReelAds>("ReelAds")
        .field("idadsAndroid", &ReelAds::idadsAndroid)
        .field("idadsIphone", &ReelAds::idadsIphone)
        .op("ShowReelADS", &ReelAds::ShowReelADS)
        .op("ShowReelADS_Admob", &ReelAds::ShowReelADS_Admob)
        .add();
}

}  // namespace game
