// Stand-in for the banner and interstitial advertising SDK. Adverts show as overlays kept
// across scene loads: a strip at the bottom of the screen for the banner, a full-screen card
// for an interstitial, closed by its "btn_Close_Ad" button or by itself after 5 s of real
// time. An advert counts as loaded when the setting "ads" is "loaded" (the default).
// Trace: "ad" {kind: banner_show | banner_hide | interstitial | close, unit}.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace engine {
class Runtime;
}

namespace game::sdk {

// A default ad request; the game passes no options.
struct AdRequest {};

enum class AdSize { FullWidthAdaptive };
enum class AdPosition { Bottom };

class BannerView {
public:
    BannerView(engine::Runtime& runtime, std::string unit_id, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void load(const AdRequest& request);
    void show();
    void hide();
    bool is_loaded() const { return loaded_; }
    bool is_visible() const;
    const std::string& unit_id() const { return unit_id_; }

private:
    engine::Runtime& runtime_;
    std::string unit_id_;
    bool loaded_ = false;
    engine::Ref<engine::GameObject> strip_;
};

class InterstitialAd {
public:
    InterstitialAd(engine::Runtime& runtime, std::string unit_id);

    void load(const AdRequest& request);
    // True once loaded and until shown (an interstitial shows once).
    bool is_loaded() const;
    void show();
    const std::string& unit_id() const { return unit_id_; }

private:
    engine::Runtime& runtime_;
    std::string unit_id_;
    bool requested_ = false;
    bool shown_ = false;
};

}  // namespace game::sdk
