// AdmodADS: the banner and the interstitials, and the rotation of full-screen adverts that
// the result panel asks for from the fifth finished level on. Its counters live in memory
// for the run; it must stay alive across scene loads so that they keep counting.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/services/sdk/ads_sdk.h"

namespace game {

class AdmodADS : public engine::Component {
public:
    static inline engine::Ref<AdmodADS> Instance = engine::Ref<AdmodADS>::named("AdmodADS.Instance");

    std::string baner;          // banner unit id, Android (and every non-iOS platform)
    std::string fullBaner;      // interstitial unit id, Android
    std::string baner_IOS;      // banner unit id, iOS
    std::string fullBaner_IOS;  // interstitial unit id, iOS
    // The interstitial loading or loaded; replaced after each show.
    std::shared_ptr<sdk::InterstitialAd> interstitial;

    void awake() override;
    void start() override;

    void RequestBanner();
    void RequestInterstitial();
    void ShowBaner();
    void Hidebaner();
    void ShowFullBaner();
    // Whether `interstitial` is there and loaded.
    bool interstitial_loaded() const { return interstitial && interstitial->is_loaded(); }

    static void describe_type();

private:
    friend struct AdmodADS_Probe;  // tests read the rotation's counters

    sdk::AdRequest CreateAdRequest();
    bool is_ios() const;

    std::shared_ptr<sdk::BannerView> bannerView;
    int count_Admob = 0;    // interstitials shown by the rotation since the last video turn
    int count_ReelAds = 0;  // rotation calls since the last video turn
    int check_Admob = 0;    // position in the cycle of three
};

}  // namespace game
