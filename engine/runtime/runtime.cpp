/*
 * Ties the engine's services to one trace and one error list, then drives them through a fixed
 * order of steps each frame. Input reaches buttons before components, sequences and systems
 * update, and a scene asked for on the way is swapped in only after drawing. Exceptions caught
 * from hooks, clicks and sequences come back through callbacks set in the constructor and end in
 * report_error. Camera and button lookups share all<T>(), a cached list rebuilt when the object
 * tree changes.
 */
#include "engine/runtime/runtime.h"

#include <chrono>
#include <iostream>

#include "engine/anim/register.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine_systems.h"

namespace engine {

void register_engine_types() {
    register_render_types();
    register_ui_types();
    register_audio_types();
    register_anim_types();
    register_physics_types();
}

// Members are built in the order the class declares them. options_ must come first, because later
// initialisers read it after the parameter has been moved from.
Runtime::Runtime(Options options)
    : options_(std::move(options)),
      data_dir_(options_.data_dir.empty() ? Platform::default_data_dir() : options_.data_dir),
      world_(this, this),
      scheduler_(clock_),
      platform_(options_.platform),
      assets_(options_.assets_root),
      catalog_(assets_),
      loader_(assets_),
      mixer_(std::make_unique<NullMixer>()),
      screen_size_(options_.screen_size) {
    register_engine_types();

    Trace& tr = world_.trace();
    tr.set_stamp([this] { return Trace::Stamp{clock_.frame_count(), clock_.real_time(), clock_.game_time()}; });
    clock_.on_time_scale = [this](double v) { trace().emit("timescale", {{"value", v}}); };
    world_.on_set_active = [this](GameObject& o, bool v) { trace().emit("active", {{"obj", o.path()}, {"value", v}}); };
    world_.on_error = [this](const Component& c, const char* hook, const std::exception& e) {
        report_error(c.describe() + ", " + hook + ": " + e.what());
    };
    scheduler_.on_error = [this](const Object* owner, const std::exception& e) {
        report_error((owner ? owner->describe() : std::string("(destroyed)")) + ", sequence or delayed call: " + e.what());
    };

    if (options_.in_memory_store) {
        store_ = Store::open_in_memory();
    } else {
        store_ = Store::open(data_dir_ / "prefs.sqlite");  // creates the folder; never throws
    }
    // Hooked up after opening, so values loaded from disk leave no "pref" events.
    store_->on_write = [this](std::string_view key, int32_t value) {
        trace().emit("pref", {{"key", std::string(key)}, {"value", value}});
    };
    store_->on_flush = [this] { trace().emit("flush"); };
    store_->on_flush_failed = [this](std::string_view why) { trace().emit("flush_failed", {{"why", std::string(why)}}); };
    store_->on_delete_all = [this] { trace().emit("pref_delete_all"); };

    add_anim_loaders(assets_);
    assets_.add_loader<AudioClip>(load_audio_clip);
    platform_.on_link = [this](const std::string& url, bool opened) {
        trace().emit("link", {{"url", url}, {"opened", opened}});
    };
    add_engine_systems(*this);
}

// Members go in reverse order, so the platform, store and assets would be gone before the
// scheduler. Clearing it here ends sequences while every service still exists.
Runtime::~Runtime() { scheduler_.clear(); }

std::string Runtime::setting(const std::string& name, const std::string& fallback) const {
    auto it = options_.settings.find(name);
    return it == options_.settings.end() ? fallback : it->second;
}

void Runtime::report_error(const std::string& message) {
    std::cerr << "ENGINE: " << message << "\n";
    errors_.push_back(message);
    trace().emit("error", {{"message", message}});
}

// A later request in the same frame replaces an earlier one; an unknown name throws before
// touching it.
void Runtime::load_scene(std::string_view name) {
    auto canonical = catalog_.canonical_name(name);
    if (!canonical) throw SceneError("no scene named '" + std::string(name) + "' in " + (assets_.root() / "scenes").string());
    pending_scene_ = *canonical;
}

void Runtime::load_scene_now(std::string_view name) {
    load_scene(name);
    apply_pending_load();
}

void Runtime::apply_pending_load() {
    if (!pending_scene_) return;
    std::string name = *pending_scene_;
    // Cleared before building, so a scene that fails is not retried every frame, and a request
    // made while the new scene wakes survives until the next load point.
    pending_scene_.reset();
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        // Built completely before the world is touched: on failure the current scene simply keeps
        // running.
        roots = loader_.build_scene(*catalog_.find(name));
    } catch (const std::exception& e) {
        report_error(std::string("scene '") + name + "' not loaded: " + e.what());
        return;
    }
    // Cameras know the screen before anything wakes (level scripts read the aspect then).
    auto set_aspect = [this](auto& self, GameObject& o) -> void {
        if (auto* cam = o.get_component<Camera>()) cam->set_aspect(aspect());
        for (auto& ch : o.children()) self(self, *ch);
    };
    for (auto& r : roots) set_aspect(set_aspect, *r);
    trace().emit("scene", {{"name", name}});
    world_.replace_scene(name, std::move(roots));
    if (renderer_) renderer_->scene_replaced();
}

GameObject& Runtime::instantiate(const std::string& prefab_file, Transform* parent) {
    std::unique_ptr<GameObject> root = loader_.build_prefab(prefab_file);
    if (parent) return parent->game_object().add_child(std::move(root));
    return world_.add_root(std::move(root));
}

void Runtime::set_screen_size(Vec2 pixels) {
    screen_size_ = pixels;
    for (Camera* c : all<Camera>()) c->set_aspect(aspect());
}

Camera* Runtime::main_camera() {
    for (Camera* c : all<Camera>())
        if (c->main && c->is_active_and_enabled()) return c;
    return nullptr;
}

// orthographic_size is half the visible height. With size 5, a 1280x720 screen and the camera at
// the origin, one pixel is 10/720 units, so pixel (1280, 0) maps to about (8.89, 5).
Vec2 Runtime::screen_to_world(Vec2 pixel) {
    Camera* cam = main_camera();
    float size = cam ? cam->orthographic_size : 5;
    Vec3 origin = cam ? cam->transform().world_position() : Vec3{};
    float upp = 2 * size / std::max(1.0f, screen_size_.y);
    return {origin.x + (pixel.x - screen_size_.x / 2) * upp, origin.y + (screen_size_.y / 2 - pixel.y) * upp};
}

Vec2 Runtime::screen_to_canvas(Vec2 pixel, const Canvas& canvas) {
    if (canvas.world_space) {
        Vec2 w = screen_to_world(pixel);
        Vec3 local = canvas.transform().to_local({w.x, w.y, 0});
        return {local.x, local.y};
    }
    // Screen canvases match the reference height; the width follows the screen's shape.
    float scale = screen_size_.y / std::max(1.0f, canvas.reference_resolution.y);
    // Inverts the layout in apply_anchors: at 1280x720 with a reference height of 1080, scale is
    // 2/3 and the top-right pixel maps to (960, 540), where anchor (1, 1) lands.
    return {(pixel.x - screen_size_.x / 2) / scale, (screen_size_.y / 2 - pixel.y) / scale};
}

// Must run before deliver_hotkeys, since begin_frame also brings in this frame's keys. The steps
// have left the queue by then, so input queued by a click waits for the next frame.
void Runtime::deliver_taps() {
    for (auto& tap : input_.begin_frame()) {
        Button* under = nullptr;
        if (!tap.button.empty()) {
            // There is no early exit: of several usable buttons with this name, the last in
            // hierarchy order wins.
            for (Button* b : all<Button>())
                if (b->game_object().name() == tap.button && b->interactable && b->is_active_and_enabled()) under = b;
        } else {
            under = hit_test(world_, [&](const Canvas& c) { return screen_to_canvas(tap.pixel, c); });
        }
        using Kind = Input::Tap::Kind;
        if (tap.kind == Kind::Tap || tap.kind == Kind::Press) press_.press(under);
        if (tap.kind == Kind::Move) press_.hover(under && under == press_.held());
        if (tap.kind == Kind::Press || tap.kind == Kind::Move) continue;
        Button* target = press_.release(under);
        if (!target) continue;
        LifeToken token = target->life();
        world_.guarded(*target, "click", [&] { target->click(); });
        (void)token;
    }
}

void Runtime::deliver_hotkeys() {
    static const std::pair<Key, const char*> keys[] = {{Key::Enter, "enter"}, {Key::Choice1, "1"}, {Key::Choice2, "2"}};
    for (auto [key, name] : keys) {
        if (!input_.key_down(key)) continue;
        // The topmost such button: the last in drawing order among the highest canvases.
        Button* target = nullptr;
        // Ranks compare layer first, then order: a "UI" canvas at order 0 gives {1, 0} and beats
        // another layer's {0, 50}. On a tie, >= lets the later button win.
        std::pair<int, int> best{-1, 0};
        for (Button* b : all<Button>()) {
            if (b->hotkey != name || !b->interactable || !b->is_active_and_enabled()) continue;
            Canvas* c = canvas_of(b->game_object());
            std::pair<int, int> rank{c && c->sorting_layer == "UI" ? 1 : 0, c ? c->sorting_order : 0};
            if (!target || rank >= best) {
                target = b;
                best = rank;
            }
        }
        // Clicked only after the search, because a click may change the tree and so rebuild the
        // very list the loop walks.
        if (target) world_.guarded(*target, "click", [&] { target->click(); });
    }
}

void Runtime::frame(double real_seconds) {
    if (hold_for_curtain()) {
        renderer_->hold_frame(world_, screen_size_);  // the curtain stays up while the exact pictures land
        return;
    }
    clock_.advance(real_seconds);                       // 1
    run_systems(&System::begin_frame);
    deliver_taps();                                     // 2
    deliver_hotkeys();
    world_.run_pending_starts();                        // 3
    // Leftover time carries over: a game step of 0.05 runs two fixed steps and keeps 0.01, so the
    // next 0.05 runs three. The small tolerance keeps rounding from delaying a step that is due.
    fixed_accumulator_ += clock_.game_step();           // 4
    while (fixed_accumulator_ + 1e-9 >= kFixedStep) {
        fixed_accumulator_ -= kFixedStep;
        world_.run_fixed_update();
        run_systems(&System::fixed_step, kFixedStep);
    }
    world_.run_update();                                // 5
    scheduler_.run_due();                               // 6
    run_systems(&System::update);                       // 7
    world_.run_late_update();                           // 8
    run_systems(&System::late_step);
    run_systems(&System::render);
    apply_pending_load();
    // Comes last, so objects destroyed during the frame stay allocated until its hooks, systems
    // and scene change are done with them.
    world_.collect_garbage();
}

bool Runtime::hold_for_curtain() {
    using Clock = std::chrono::steady_clock;
    if (!renderer_ || !renderer_->holding_curtain()) {
        curtain_held_since_ = 0;
        return false;
    }
    // Wall time, not game time: the wait is for threads making pictures, and a slow machine
    // still lifts the curtain after kLongestCurtainHold (its next frames then wait instead).
    double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    // The start time is kept after the limit passes, so frames go on running even if the renderer
    // still reports a curtain. Only when it stops is the time reset, giving the next curtain its
    // full wait.
    if (curtain_held_since_ == 0) curtain_held_since_ = now;
    return now - curtain_held_since_ < kLongestCurtainHold;
}

void Runtime::start_sequence(Component& owner, Sequence seq, std::string_view name) {
    trace().emit("seq", {{"owner", owner.game_object().path()}, {"name", std::string(name)}});
    scheduler_.start(std::move(seq), owner.life());
}

void Runtime::invoke(Component& owner, std::string_view op, double seconds) {
    const TypeInfo* t = owner.type_info();
    // Checked now, so a wrong name throws at the caller instead of surfacing when the delay ends.
    if (!t || !t->find_op(op)) throw std::logic_error(owner.describe() + " has no operation named '" + std::string(op) + "'");
    LifeToken token = owner.life();
    std::string name(op);
    // The name is copied because the caller's view may not outlive the delay; the token reads null
    // once the owner is gone, which drops the call.
    scheduler_.call_later(token, seconds, [token, name] {
        if (*token) static_cast<Component*>(*token)->call(name);
    });
}

}  // namespace engine
