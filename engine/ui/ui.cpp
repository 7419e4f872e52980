/*
 * Runs a button's actions, finds the button under a point, decodes scene-wired calls and registers
 * the UI types with their fields. The calls that Wire<ButtonCall> decodes are the ones click()
 * runs, ahead of the listeners. Decoding checks that the target has the named operation, and
 * click() looks it up again on each run, since the target's components may have changed by then.
 * hit_test() relies on canvas_of() to choose the space and the rank in which each button is
 * compared.
 */
#include "engine/ui/ui.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/io/describe.h"

namespace engine {

void Button::click() {
    // A call or handler may destroy this button, so the token is held in a local and tested after
    // each one, before any member is used again.
    LifeToken self = life();
    if (auto* w = game_object().world()) w->trace().emit("click", {{"obj", game_object().path()}});
    for (auto& call : calls) {
        GameObject* target = call.target.get();
        // A target that no longer resolves is skipped silently, whereas a live target lacking the
        // operation throws below.
        if (!target) continue;
        bool done = false;
        for (auto& c : target->components())
            if (const TypeInfo* t = c->type_info(); t && t->find_op(call.op)) {
                (*t->find_op(call.op))(*c, call.arg);
                // Only the first component that offers the operation runs it.
                done = true;
                break;
            }
        if (!done) throw std::runtime_error(describe() + ": no component on '" + target->path() + "' has operation '" + call.op + "'");
        if (!*self) return;
    }
    // Copy: a handler may add listeners (or destroy this button).
    auto handlers = listeners_;
    for (auto& h : handlers) {
        h();
        if (!*self) return;
    }
}

void Text::set_value(std::string value) {
    value_ = std::move(value);
    if (auto* w = game_object().world()) w->trace().emit("text", {{"obj", game_object().path()}, {"value", value_}});
}

Canvas* canvas_of(const GameObject& object) {
    // Starts at the object itself, so its own canvas wins over one on a parent.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->get_component<Canvas>()) return c;
    return nullptr;
}

Button* hit_test(World& world, const std::function<Vec2(const Canvas&)>& to_canvas) {
    Button* best = nullptr;
    // Pairs compare the layer first: a "UI" canvas with order 0 ranks (1, 0) and beats (0, 50)
    // from any other layer.
    auto rank = [](const Canvas& c) { return std::make_pair(c.sorting_layer == "UI" ? 1 : 0, c.sorting_order); };
    std::pair<int, int> best_rank{-1, 0};
    for (Component* c : world.components_in_order()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->interactable || !b->is_active_and_enabled()) continue;
        Canvas* canvas = canvas_of(b->game_object());
        if (!canvas) continue;
        Vec2 p = to_canvas(*canvas);
        // Compare in the canvas's own units: its transform may scale (a world-space canvas).
        Vec3 local3 = canvas->transform().to_local(b->transform().world_position());
        Vec2 local{local3.x, local3.y};
        Vec2 scale = b->transform().world_scale();
        Vec2 cs = canvas->transform().world_scale();
        // Button scale relative to its canvas: 0.02 over 0.01 gives 2, so a width of 200 reaches
        // 200 canvas units either side of the centre. A zero canvas scale yields a zero half size
        // instead of a division by zero.
        float sx = cs.x == 0 ? 0 : scale.x / cs.x, sy = cs.y == 0 ? 0 : scale.y / cs.y;
        Vec2 half{std::abs(b->size.x * sx) / 2, std::abs(b->size.y * sy) / 2};
        if (std::abs(p.x - local.x) > half.x || std::abs(p.y - local.y) > half.y) continue;
        auto r = rank(*canvas);
        if (!best || r >= best_rank) {  // later in hierarchy order wins ties
            best = b;
            best_rank = r;
        }
    }
    return best;
}

template <>
struct Wire<ButtonCall> {
    static void decode(ButtonCall& out, const nlohmann::json& v, WireContext& ctx) {
        if (!v.is_object() || !v.contains("target") || !v.contains("op"))
            ctx.fail("a button call needs {\"target\": path, \"op\": name, \"arg\": optional value}");
        for (auto& [k, val] : v.items())
            if (k != "target" && k != "op" && k != "arg") ctx.fail("unknown button call key '" + k + "'");
        Wire<Ref<GameObject>>::decode(out.target, v["target"], ctx);
        Wire<std::string>::decode(out.op, v["op"], ctx);
        bool found = false;
        // Needs the target and op decoded above; a misspelt operation is reported at decoding, not
        // at the first click.
        for (auto& c : out.target->components())
            if (const TypeInfo* t = c->type_info(); t && t->find_op(out.op)) found = true;
        if (!found) ctx.fail("no component on '" + out.target->path() + "' has operation '" + out.op + "'");
        out.arg = v.contains("arg") ? arg_from_json(v["arg"]) : Arg{};
    }
};

void register_ui_types() {
    describe<Canvas>("Canvas")
        .field("reference_resolution", &Canvas::reference_resolution)
        .field("world_space", &Canvas::world_space)
        .field("sorting_layer", &Canvas::sorting_layer)
        .field("sorting_order", &Canvas::sorting_order)
        .add();
    describe<Button>("Button")
        .field("size", &Button::size)
        .field("interactable", &Button::interactable)
        .field("calls", &Button::calls)
        .field("hotkey", &Button::hotkey)
        .op("Click", &Button::click)
        .add();
    // The silent setter is used here, so filling in a text from its description emits no trace
    // event.
    describe<Text>("Text")
        .setter("value", &Text::set_value_silently)
        .field("font_size", &Text::font_size)
        .field("color", &Text::tint)
        .field("align", &Text::align)
        .field("box", &Text::box)
        .add();
    describe<Anchor>("Anchor").field("anchor", &Anchor::anchor).field("offset", &Anchor::offset).add();
    describe<Image>("Image")
        .field("sprite", &Image::sprite_ref)
        .field("color", &Image::tint)
        .field("size", &Image::size)
        .field("preserve_aspect", &Image::preserve_aspect)
        .add();
}

}  // namespace engine
