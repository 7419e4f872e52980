/*
 * Builds the pieces of the service overlays as engine objects and components. The backdrop adds
 * its components to the object it is given, while the other helpers create a named child under a
 * parent, place it in the parent's local space and hand back what the caller goes on to use. The
 * close button is a picture with a button added to the same object; what a tap does is left to the
 * caller, who adds the listener.
 */
#include "game/services/sdk/overlay_parts.h"

#include "engine/runtime/runtime.h"
#include "game/texts/Ui_Text.h"

namespace game::sdk::parts {

namespace {
// Wider than 21:9 and taller than the canvas, so no screen shape shows past its edges.
constexpr engine::Vec2 kEverywhere{8000, 2000};

// The overlay's objects always live in the running game's world.
engine::Runtime& runtime_of(engine::GameObject& o) { return *o.world()->runtime(); }
}  // namespace

void backdrop(engine::GameObject& object, engine::Color tint) {
    auto& back = object.add_component<engine::Image>();
    back.size = kEverywhere;
    back.tint = tint;
    object.add_component<engine::Button>().size = kEverywhere;
}

engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 size, engine::Vec2 at) {
    engine::GameObject& o = parent.create_child(name);
    o.transform().set_local_position({at.x, at.y, 0});
    auto& image = o.add_component<engine::Image>();
    image.sprite_ref = runtime_of(o).assets().load<engine::Sprite>(sprite);
    image.size = size;
    return o;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, float font_size, engine::Vec2 box,
                   engine::Vec2 at, std::string_view ui_key, const std::string& value, const std::string& align) {
    engine::GameObject& o = parent.create_child(name);
    o.transform().set_local_position({at.x, at.y, 0});
    auto& t = o.add_component<engine::Text>();
    t.font_size = font_size;
    t.tint = kInk;
    t.box = box;
    t.align = align;
    // With a key, `value` is ignored and Ui_Text supplies the words. It looks for the Text on its
    // own object and throws without one, so the Text has to be added before it.
    if (ui_key.empty()) {
        t.set_value_silently(value);
    } else {
        auto words = std::make_unique<Ui_Text>();  // its key set before it first applies
        words->key = std::string(ui_key);
        o.add_component(std::move(words));
    }
    return t;
}

engine::Button& close_button(engine::GameObject& parent, const std::string& name, engine::Vec2 at) {
    engine::GameObject& o = picture(parent, name, "sprites/services/btn_close.svg", kCloseSize, at);
    auto& button = o.add_component<engine::Button>();
    button.size = kCloseSize;
    return button;
}

}  // namespace game::sdk::parts
