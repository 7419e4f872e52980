// ReelAds: full-screen video adverts, placement "rewardedVideo".
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class ReelAds : public engine::Component {
public:
    static inline engine::Ref<ReelAds> Instance = engine::Ref<ReelAds>::named("ReelAds.Instance");

    std::string idadsAndroid;  // video game id, Android
    std::string idadsIphone;   // video game id, iOS

    void awake() override;

    bool ReelAdsloaded();
    void ShowReelADS();
    void ShowReelADS_Admob();

    static void describe_type();
};

}  // namespace game
