#include "game/services/sdk/host.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/overlay_parts.h"

namespace game::sdk {

namespace {
engine::Ref<Host> current;

constexpr double kCardSeconds = 5.0;  // real time before a card closes by itself
constexpr engine::Vec2 kCardSize{1100, 660};  // the card's picture; fits a 4:3 screen
constexpr const char* kToastSprite = "sprites/services/toast.svg";
}  // namespace

Host& Host::of(engine::Runtime& runtime) {
    if (Host* h = current.get(); h && &h->runtime() == &runtime) return *h;
    engine::GameObject& root = runtime.world().create("SDK_Overlay");
    runtime.world().keep_across_loads(root);
    auto& canvas = root.add_component<engine::Canvas>();
    canvas.sorting_order = 1000;  // above every scene's own interface
    Host& host = root.add_component<Host>();
    current = &host;
    return host;
}

void Host::post(std::function<void()> handler) {
    pending_.push_back({runtime().clock().frame_count(), std::move(handler)});
}

void Host::update() {
    long now = runtime().clock().frame_count();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame < now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.handler();
}

engine::GameObject& Host::open_card(const std::string& name, std::string_view label, nlohmann::json fields,
                                    std::function<void()> on_close) {
    engine::GameObject& card = game_object().create_child(name);
    // Opaque: nothing of the game below shows through an advert.
    parts::backdrop(card, {0.153f, 0.196f, 0.357f, 1});
    parts::picture(card, "card", "sprites/services/ad_card.svg", kCardSize, {0, 0});
    parts::text(card, "label", 100, {900, 150}, {0, 50}, label);
    parts::text(card, "note", 44, {900, 80}, {0, -120}, "Closes by itself in a few seconds");
    // Where a player looks for it: on the card's top-right corner.
    auto& button = parts::close_button(card, "btn_Close_Ad", {kCardSize.x / 2 - 30, kCardSize.y / 2 - 30});

    auto& c = card.add_component<Ad_Card>();
    c.fields = std::move(fields);
    c.on_close = std::move(on_close);
    engine::Ref<Ad_Card> handle = &c;
    button.add_listener([handle] {
        if (handle) handle->close();
    });
    return card;
}

void Host::toast(const std::string& text, double seconds) {
    if (engine::GameObject* old = game_object().find("Toast")) game_object().world()->destroy(*old);
    engine::GameObject& note = game_object().create_child("Toast");
    // At the top edge on every screen shape, clear of the buttons a player taps next.
    auto& place = note.add_component<engine::Anchor>();
    place.anchor = {0.5f, 1};
    place.offset = {0, -66};
    // The start screen's look: a card-colour pill with the brown outline and brown words.
    auto& back = note.add_component<engine::Image>();
    back.sprite_ref = runtime().assets().load<engine::Sprite>(kToastSprite);
    back.size = {640, 100};
    parts::text(note, "label", 42, {560, 70}, {0, 0}, {}, text);
    note.add_component<Toast>().seconds = seconds;
    runtime().trace().emit("toast", {{"text", text}});
}

void Toast::start() { start_sequence(go_later(), "Toast.go_later"); }

engine::Sequence Toast::go_later() {
    co_await engine::wait_real(seconds);
    game_object().world()->destroy(game_object());
}

void Ad_Card::start() { start_sequence(close_later(), "Ad_Card.close_later"); }

engine::Sequence Ad_Card::close_later() {
    co_await engine::wait_real(kCardSeconds);
    close();
}

void Ad_Card::close() {
    if (closed_) return;
    closed_ = true;
    nlohmann::json f = fields;
    f["kind"] = "close";
    runtime().trace().emit("ad", f);
    auto done = std::move(on_close);
    game_object().world()->destroy(game_object());
    if (done) done();
}

}  // namespace game::sdk
