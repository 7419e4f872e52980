/*
 * Creates the banner and the first interstitial in awake(), then decides at each ShowFullBaner()
 * call between an interstitial, a video through ReelAds, or nothing. Three counters steer that
 * choice and carry over from call to call.
 */
#include "game/services/AdmodADS.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/ReelAds.h"

namespace game {

bool AdmodADS::is_ios() const { return runtime().platform().id() == engine::PlatformId::IOS; }

void AdmodADS::awake() {
    Instance = this;
    RequestBanner();
    RequestInterstitial();
}

void AdmodADS::start() {
    runtime().clock().set_target_frame_rate(60);
    // Needs the banner that awake() created; it stays hidden until ShowBaner().
    Hidebaner();
}

sdk::AdRequest AdmodADS::CreateAdRequest() { return sdk::AdRequest{}; }

void AdmodADS::RequestBanner() {
    const std::string& unit = is_ios() ? baner_IOS : baner;
    bannerView = std::make_shared<sdk::BannerView>(runtime(), unit, sdk::AdSize::FullWidthAdaptive, sdk::AdPosition::Bottom);
    bannerView->load(CreateAdRequest());
}

void AdmodADS::RequestInterstitial() {
    const std::string& unit = is_ios() ? fullBaner_IOS : fullBaner;
    interstitial = std::make_shared<sdk::InterstitialAd>(runtime(), unit);
    interstitial->load(CreateAdRequest());
}

void AdmodADS::ShowBaner() { bannerView->show(); }

void AdmodADS::Hidebaner() { bannerView->hide(); }

// With an interstitial loaded at each call, calls 1, 3, 4 and 6 show one, calls 2 and 5 show
// nothing, and call 7 asks for the video and restarts both advert counts.
void AdmodADS::ShowFullBaner() {
    ++count_ReelAds;
    ++check_Admob;
    if (!interstitial_loaded()) {
        // With no interstitial loaded, two calls pass without an advert and the third asks for the
        // video instead.
        if (count_ReelAds < 3) return;
        count_ReelAds = 0;
        ReelAds::Instance->ShowReelADS_Admob();
        return;  // check_Admob is not wrapped on this path
    }
    // Keeps the position within 1 to 3: a fourth call counts as position 1 again.
    if (check_Admob >= 4) check_Admob = 1;
    if (count_Admob < 4) {
        if (check_Admob == 1 || check_Admob == 3) {
            ++count_Admob;
            interstitial->show();
            // An interstitial object shows only once, so the next one is requested right after the
            // show.
            RequestInterstitial();
        }
        return;
    }
    // Reached once four interstitials have been shown; position 2 stays free of adverts here too.
    if (check_Admob == 2 || count_ReelAds < 3) return;
    count_Admob = 0;
    count_ReelAds = 0;
    ReelAds::Instance->ShowReelADS_Admob();
}

void AdmodADS::describe_type() {
    engine::describe<AdmodADS>("AdmodADS")
        .field("baner", &AdmodADS::baner)
        .field("fullBaner", &AdmodADS::fullBaner)
        .field("baner_IOS", &AdmodADS::baner_IOS)
        .field("fullBaner_IOS", &AdmodADS::fullBaner_IOS)
        .op("RequestBanner", &AdmodADS::RequestBanner)
        .op("RequestInterstitial", &AdmodADS::RequestInterstitial)
        .op("ShowBaner", &AdmodADS::ShowBaner)
        .op("Hidebaner", &AdmodADS::Hidebaner)
        .op("ShowFullBaner", &AdmodADS::ShowFullBaner)
        .add();
}

}  // namespace game
