/*
 * Plays the part of an advert service with objects under the overlay host. A banner builds its
 * strip on the first successful load and then only switches it on and off; an interstitial notes
 * its request and opens a card when shown. Whether adverts count as loaded comes from one setting,
 * which the banner reads at load() and the interstitial at each query.
 */
#include "game/services/sdk/ads_sdk.h"

#include "engine/runtime/runtime.h"
#include "game/services/sdk/host.h"
#include "game/services/sdk/overlay_parts.h"

namespace game::sdk {

namespace {
bool ads_load(engine::Runtime& runtime) { return runtime.setting("ads", "loaded") == "loaded"; }
}  // namespace

// Size and position are accepted but not used; load() lays the strip out with fixed numbers.
BannerView::BannerView(engine::Runtime& runtime, std::string unit_id, AdSize, AdPosition)
    : runtime_(runtime), unit_id_(std::move(unit_id)) {}

// The strip belongs to the overlay root and goes with the game; nothing to release here.
BannerView::~BannerView() = default;

void BannerView::load(const AdRequest&) {
    loaded_ = ads_load(runtime_);
    // A repeated load keeps the strip already built. Without a loaded advert there is no strip,
    // and show() and hide() then only write their trace.
    if (!loaded_ || strip_) return;
    Host& host = Host::of(runtime_);
    engine::GameObject& strip = host.game_object().create_child("Ad_Banner");
    // Loading alone must not display anything, so the strip waits for show().
    strip.set_active(false);
    // Along the bottom edge, as wide as any screen shape, edged in the outline brown.
    strip.transform().set_local_position({0, -490, 0});
    auto& img = strip.add_component<engine::Image>();
    img.size = {8000, 100};
    img.tint = {1, 0.82f, 0.4f, 1};
    engine::GameObject& edge = strip.create_child("edge");
    // Measured from the strip's centre: 50 is half its height of 100, so the line, 6 high, runs
    // from 47 to 53 across the top edge.
    edge.transform().set_local_position({0, 50, 0});
    auto& line = edge.add_component<engine::Image>();
    line.size = {8000, 6};
    line.tint = parts::kInk;
    parts::text(strip, "label", 48, {600, 80}, {0, 0}, "Advert");
    strip_ = &strip;
}

void BannerView::show() {
    runtime_.trace().emit("ad", {{"kind", "banner_show"}, {"unit", unit_id_}});
    if (strip_) strip_->set_active(true);
}

void BannerView::hide() {
    runtime_.trace().emit("ad", {{"kind", "banner_hide"}, {"unit", unit_id_}});
    if (strip_) strip_->set_active(false);
}

bool BannerView::is_visible() const { return strip_ && strip_->active_self(); }

InterstitialAd::InterstitialAd(engine::Runtime& runtime, std::string unit_id)
    : runtime_(runtime), unit_id_(std::move(unit_id)) {}

void InterstitialAd::load(const AdRequest&) { requested_ = true; }

// Asks the setting anew each time, so a request made while adverts were off counts as loaded once
// they are on.
bool InterstitialAd::is_loaded() const { return requested_ && !shown_ && ads_load(runtime_); }

void InterstitialAd::show() {
    if (!is_loaded()) return;
    // Set before the card opens, so a second show() on this object does nothing; another advert
    // needs a new object.
    shown_ = true;
    nlohmann::json fields = {{"unit", unit_id_}};
    runtime_.trace().emit("ad", {{"kind", "interstitial"}, {"unit", unit_id_}});
    Host::of(runtime_).open_card("Ad_Interstitial", "Advert", fields, nullptr);
}

}  // namespace game::sdk
