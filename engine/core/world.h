// World: the live object tree of one running game (the current scene's roots and the roots
// kept across scene loads) and the lifecycle that drives it: awake, on_enable, start,
// the per-frame passes, on_disable, on_destroy, and deferred release of destroyed objects.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/host.h"
#include "engine/core/trace.h"

namespace engine {

class Runtime;

class World {
public:
    // `host` runs the sequences and delayed calls of components; `runtime` is what
    // Component::runtime() hands out (core only passes it on). Both may be null in tests.
    explicit World(ComponentHost* host = nullptr, Runtime* runtime = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    ComponentHost* host() const { return host_; }
    Runtime* runtime() const { return runtime_; }
    // The event log every module writes to; silent until a sink is attached.
    Trace& trace() { return trace_; }
    // Grows whenever objects or components are added, removed or moved.
    unsigned structure_version() const { return structure_version_; }

    // Creates an empty root object of the current scene; it is live at once.
    GameObject& create(std::string name);
    // Adds a root built elsewhere (the scene loader) and brings it to life (awake, on_enable).
    GameObject& add_root(std::unique_ptr<GameObject> root);

    // Unloads the current scene's roots (destroying them) and installs `roots` in their place;
    // roots kept across loads survive. The new objects are woken depth-first.
    void replace_scene(std::string name, std::vector<std::unique_ptr<GameObject>> roots);
    const std::string& scene_name() const { return scene_name_; }

    // Moves a root object out of the current scene so that scene loads leave it alone.
    void keep_across_loads(GameObject& root);
    bool is_kept(const GameObject& root) const;

    // Destroys an object with its subtree: on_disable, on_destroy, every Ref to it reads
    // null at once; memory is released at the next collect_garbage().
    void destroy(GameObject& object);
    void destroy(Component& component);

    const std::vector<std::unique_ptr<GameObject>>& scene_roots() const { return scene_roots_; }
    // Finds an object by path from a root ("Canvas/btn_Next"); kept roots are searched too.
    GameObject* find(std::string_view path) const;

    // ---- frame passes (called by the Runtime in frame order) ----
    void run_pending_starts();
    // Each pass visits the components that have its hook, from a list kept until something
    // is added, removed, moved, switched on or off, or started.
    void run_update() { run_pass(kUpdatePass, &Component::update, "update"); }
    void run_fixed_update() { run_pass(kFixedUpdatePass, &Component::fixed_update, "fixed_update"); }
    void run_late_update() { run_pass(kLateUpdatePass, &Component::late_update, "late_update"); }
    void collect_garbage();

    // Every component of every live object in hierarchy order, kept roots first.
    const std::vector<Component*>& components_in_order();

    // Where exceptions thrown by hooks go; without a handler they propagate.
    std::function<void(const Component&, const char* hook, const std::exception&)> on_error;
    // Told of every change of an object's own active flag (for the trace).
    std::function<void(GameObject&, bool)> on_set_active;

    // ---- used by GameObject and Component ----
    void structure_changed() { ++structure_version_; }
    // An object or component was switched on or off, started, or found to lack a hook.
    void passes_changed() { ++passes_version_; }
    void wake(GameObject& object);  // awake/on_enable on the active part of a subtree
    void sleep(GameObject& object); // on_disable on the subtree
    void enable_component(Component& c);
    void disable_component(Component& c);
    template <class F>
    void guarded(const Component& c, const char* hook, F&& f);
    std::unique_ptr<GameObject> unlink_root(GameObject& root);
    void adopt_root(std::unique_ptr<GameObject> root);  // no hooks; for reparenting

private:
    enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPasses };
    // What a pass visits: the started, active and enabled components that have its hook, in
    // hierarchy order, as of the two versions.
    struct PassList {
        std::vector<Component*> components;
        unsigned structure = 0, passes = 0;
    };
    void run_pass(Pass pass, void (Component::*hook)(), const char* hook_name);
    void wake_component(Component& c);
    void destroy_subtree(GameObject& object);

    ComponentHost* host_;
    Runtime* runtime_;
    Trace trace_;
    std::string scene_name_;
    std::vector<std::unique_ptr<GameObject>> scene_roots_;
    std::vector<std::unique_ptr<GameObject>> kept_roots_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> component_graveyard_;
    std::vector<LifeToken> pending_start_;
    std::vector<Component*> order_;
    PassList passes_[kPasses];
    unsigned structure_version_ = 1;
    unsigned passes_version_ = 1;
    unsigned order_version_ = 0;
};

template <class F>
void World::guarded(const Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (on_error)
            on_error(c, hook, e);
        else
            throw;
    }
}

}  // namespace engine
