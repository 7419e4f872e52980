// Host: where the stand-in SDKs keep their state for one running game — a root object kept
// across scene loads ("SDK_Overlay", a canvas drawn above everything) that carries the
// advert and leaderboard overlays and runs the SDKs' completion handlers on a later frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"

namespace engine {
class Runtime;
}

namespace game::sdk {

class Host : public engine::Component {
public:
    // The host of this running game, made on first use.
    static Host& of(engine::Runtime& runtime);

    // Runs `handler` during the first frame after this one (SDK callbacks never run inside
    // the call that asked for them).
    void post(std::function<void()> handler);
    void update() override;

    // A full-screen advert (object `name`): an opaque backdrop, a card showing `label` (an
    // interface text of ui_texts.h, in the player's language) and a "btn_Close_Ad" button
    // on the card's top-right corner. It closes on that button or after 5 s of real time,
    // emitting "ad" {kind: close, …`fields`} and calling `on_close`. Returns the card.
    engine::GameObject& open_card(const std::string& name, std::string_view label, nlohmann::json fields,
                                  std::function<void()> on_close);

    // A short note near the bottom of the screen, gone after `seconds` of real time (a
    // second note replaces the first); emits "toast" {text}.
    void toast(const std::string& text, double seconds = 2.0);

    // Shared state of the stand-ins.
    bool video_initialized = false;
    bool social_initialized = false;
    bool social_activated = false;
    bool play_games_active = false;
    bool signed_in = false;

private:
    struct Pending {
        long frame;
        std::function<void()> handler;
    };
    std::vector<Pending> pending_;
};

// A note that removes itself after a while of real time.
class Toast : public engine::Component {
public:
    double seconds = 2.0;
    void start() override;

private:
    engine::Sequence go_later();
};

// The card closing itself after a while of real time.
class Ad_Card : public engine::Component {
public:
    nlohmann::json fields;
    std::function<void()> on_close;

    void start() override;
    void close();

private:
    engine::Sequence close_later();
    bool closed_ = false;
};

}  // namespace game::sdk
