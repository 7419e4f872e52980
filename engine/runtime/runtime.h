// Runtime: one running game. It owns the World and every engine service, loads scenes by
// name, and runs frames in the engine's fixed order:
//   1 clock  2 input (taps reach buttons)  3 pending start  4 fixed steps
//   5 update  6 sequences and delayed calls  7 systems' update (animators)
//   8 late_update, systems' late step and render, scene load
// Engine work beside the components (animators, particles, audio, drawing, physics) is a
// list of Systems; engine/runtime/system.h shows where each of their steps falls.
// Components reach it through Component::runtime().
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/io/scene_loader.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/runtime/input.h"
#include "engine/runtime/system.h"
#include "engine/store/store.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "engine/ui/press.h"
#include "engine/ui/ui.h"

namespace engine {

class Renderer;

class Runtime final : public ComponentHost {
public:
    struct Options {
        std::filesystem::path assets_root = "assets";
        std::filesystem::path data_dir;  // empty: Platform::default_data_dir()
        bool in_memory_store = false;    // tests that need no file
        Platform::Options platform;
        Vec2 screen_size{1280, 720};     // pixels; its ratio is the camera's aspect
        // Switches for stand-in services and tests ("ads" → "never", …), from the command line.
        std::map<std::string, std::string> settings;
        bool headless = false;
    };

    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& world() { return world_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    Platform& platform() { return platform_; }
    Assets& assets() { return assets_; }
    Trace& trace() { return world_.trace(); }
    Physics& physics() { return physics_; }
    const SceneCatalog& scenes() const { return catalog_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    bool headless() const { return options_.headless; }
    // A command-line switch, or `fallback` when it was not given.
    std::string setting(const std::string& name, const std::string& fallback = "") const;

    // ---- scenes ----
    // Asks for a scene by name (any case); it replaces the current one at the end of this
    // frame. Throws SceneError at once if there is no such scene.
    void load_scene(std::string_view name);
    // Loads at once, outside any frame (start-up and tests).
    void load_scene_now(std::string_view name);
    const std::string& active_scene_name() const { return world_.scene_name(); }
    // Builds a prefab and adds it to the current scene (woken at once).
    GameObject& instantiate(const std::string& prefab_file, Transform* parent = nullptr);

    // ---- frames ----
    // While the renderer draws stand-ins beneath a scene's opening curtain
    // (Renderer::holding_curtain), a frame is only Renderer::hold_frame: the world, its clock
    // and input wait, for at most kLongestCurtainHold seconds of wall time.
    void frame(double real_seconds);

    // ---- screen ----
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 pixels);
    float aspect() const { return screen_size_.y > 0 ? screen_size_.x / screen_size_.y : 1.0f; }
    Camera* main_camera();
    // Maps a window pixel (top-left origin) into a canvas's units.
    Vec2 screen_to_canvas(Vec2 pixel, const Canvas& canvas);
    Vec2 screen_to_world(Vec2 pixel);

    // ---- back ends ----
    void set_renderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void set_mixer(std::unique_ptr<Mixer> mixer) { mixer_ = std::move(mixer); }
    Mixer& mixer() { return *mixer_; }

    // ---- systems ----
    // Adds a system after those already there (the engine's own come first). Add systems
    // before the first scene loads.
    void add_system(System system) { systems_.push_back(std::move(system)); }
    const std::vector<System>& systems() const { return systems_; }

    // ---- errors ----
    // Exceptions from hooks, sequences and calls are caught, logged with "ENGINE:" and kept
    // here; a game keeps running, a test or headless run can fail on them.
    const std::vector<std::string>& errors() const { return errors_; }
    void report_error(const std::string& message);
    bool quit_requested() const { return platform_.quit_requested(); }

    // ComponentHost: what Component::start_sequence and invoke reach.
    void start_sequence(Component& owner, Sequence seq, std::string_view name) override;
    void invoke(Component& owner, std::string_view op, double seconds) override;

    // Every live component of type T in hierarchy order (cached per tree change).
    template <class T>
    const std::vector<T*>& all();

private:
    template <class T>
    struct Cache {
        unsigned version = 0;
        std::vector<T*> items;
    };
    template <class F>
    void run_systems(std::function<F> System::*step, const auto&... args);
    void apply_pending_load();
    void deliver_taps();
    void deliver_hotkeys();
    bool hold_for_curtain();

    Options options_;
    std::filesystem::path data_dir_;
    Physics physics_;  // before the World: bodies leave it as their objects go
    World world_;
    Clock clock_;
    Scheduler scheduler_;
    Input input_;
    ButtonPress press_;  // the button the pointer went down on, until it comes up
    Platform platform_;
    std::unique_ptr<Store> store_;
    Assets assets_;
    SceneCatalog catalog_;
    SceneLoader loader_;
    std::unique_ptr<Mixer> mixer_;
    Renderer* renderer_ = nullptr;
    double curtain_held_since_ = 0;  // wall seconds; 0 while not holding
    std::vector<System> systems_;
    Vec2 screen_size_;
    std::optional<std::string> pending_scene_;
    double fixed_accumulator_ = 0;
    std::vector<std::string> errors_;

    std::unordered_map<std::type_index, std::shared_ptr<void>> caches_;
};

// The fixed step of fixed_update and physics, seconds of game time.
inline constexpr double kFixedStep = 0.02;
// The longest a scene's opening curtain is held for its pictures, seconds of wall time.
inline constexpr double kLongestCurtainHold = 0.4;

// Registers every engine component type (call once at start-up; repeated calls are harmless).
void register_engine_types();

template <class T>
const std::vector<T*>& Runtime::all() {
    std::shared_ptr<void>& slot = caches_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<Cache<T>>();
    auto& cache = *static_cast<Cache<T>*>(slot.get());
    if (cache.version != world_.structure_version()) {
        cache.items.clear();
        for (Component* c : world_.components_in_order())
            if (auto* t = dynamic_cast<T*>(c)) cache.items.push_back(t);
        cache.version = world_.structure_version();
    }
    return cache.items;
}

template <class F>
void Runtime::run_systems(std::function<F> System::*step, const auto&... args) {
    // By index: a step may add a system (it joins from the next step on).
    for (size_t i = 0; i < systems_.size(); ++i) {
        std::function<F> fn = systems_[i].*step;
        if (fn) fn(args...);
    }
}

}  // namespace engine
