/*
 * Owns the scene tree and decides when component hooks run. Objects live under two lists of roots,
 * those of the current scene and those kept across loads. Since a hook may destroy objects, waking
 * and starting go through life tokens, and destroyed objects move to graveyards that keep their
 * memory until collect_garbage. Version counters tell the cached component order and the pass
 * lists when to rebuild. A component joins the passes only after run_pending_starts has started
 * it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

World::World(ComponentHost* host, Runtime* runtime) : host_(host), runtime_(runtime) {}

World::~World() {
    // Tear down without hooks: the engine is going away, nothing may run any more.
    kept_roots_.clear();
    scene_roots_.clear();
    graveyard_.clear();
    component_graveyard_.clear();
}

GameObject& World::create(std::string name) { return add_root(std::make_unique<GameObject>(std::move(name))); }

// The root is adopted before it wakes so that its hooks already see their world. The returned
// reference holds even if a hook destroys the object, because the graveyard keeps it until
// collect_garbage.
GameObject& World::add_root(std::unique_ptr<GameObject> root) {
    GameObject& r = *root;
    adopt_root(std::move(root));
    if (r.active_in_hierarchy()) wake(r);
    return r;
}

// Runs no hooks; the caller wakes the object when its tree is ready.
void World::adopt_root(std::unique_ptr<GameObject> root) {
    root->parent_ = nullptr;
    root->set_world_recursive(this);
    scene_roots_.push_back(std::move(root));
    structure_changed();
}

// Hands ownership to the caller, or returns null if the object is a root in neither list.
std::unique_ptr<GameObject> World::unlink_root(GameObject& root) {
    for (auto* list : {&scene_roots_, &kept_roots_}) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &root; });
        if (it != list->end()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list->erase(it);
            structure_changed();
            return owned;
        }
    }
    return nullptr;
}

void World::replace_scene(std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> old;
    // Destroying a root erases it from scene_roots_, so the loop needs its own copy of the
    // pointers. If a hook has already destroyed a later one, destroy() returns at once for it.
    for (auto& r : scene_roots_) old.push_back(r.get());
    for (GameObject* r : old) destroy(*r);

    scene_name_ = std::move(name);
    // All new roots are adopted before the first one wakes, so an awake can find objects under
    // roots that come after its own.
    std::vector<GameObject*> fresh;
    for (auto& r : roots) {
        fresh.push_back(r.get());
        adopt_root(std::move(r));
    }
    // Wake in hierarchy order; a root destroyed by an earlier root's awake is skipped.
    std::vector<LifeToken> tokens;
    for (GameObject* r : fresh) tokens.push_back(r->life());
    for (auto& t : tokens)
        if (*t) {
            auto* r = static_cast<GameObject*>(*t);
            if (r->active_in_hierarchy()) wake(*r);
        }
}

// The whole tree moves to the kept list, even when the object given is deep inside it.
void World::keep_across_loads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    auto it = std::find_if(scene_roots_.begin(), scene_roots_.end(), [&](auto& r) { return r.get() == root; });
    if (it == scene_roots_.end()) return;  // already kept, or not ours
    kept_roots_.push_back(std::move(*it));
    scene_roots_.erase(it);
    structure_changed();
}

bool World::is_kept(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->parent()) root = root->parent();
    return std::any_of(kept_roots_.begin(), kept_roots_.end(), [&](auto& r) { return r.get() == root; });
}

// "Canvas/btn_Next" splits into the root name "Canvas" and the rest "btn_Next". Scene roots are
// tried before kept ones, and the first live root of that name settles the result, even if the
// rest is not found under it.
GameObject* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto* list : {&scene_roots_, &kept_roots_})
        for (auto& r : *list)
            if (!r->destroyed_ && r->name() == head) return rest.empty() ? r.get() : r->find(rest);
    return nullptr;
}

// Awake runs once, even for a disabled component; on_enable runs once per enabling, tracked by
// enable_notified_. The token is checked after each hook because the hook may have destroyed the
// component.
void World::wake_component(Component& c) {
    LifeToken token = c.life();
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
        if (!*token) return;
    }
    // Read after awake on purpose, since awake may have disabled the component or deactivated its
    // object.
    if (c.enabled_ && !c.enable_notified_ && c.owner_->active_in_hierarchy()) {
        // Set before the hook, so that a component disabling itself inside on_enable still gets
        // its on_disable.
        c.enable_notified_ = true;
        guarded(c, "on_enable", [&] { c.on_enable(); });
        if (!*token) return;
        if (!c.started_ && !c.start_queued_) {
            c.start_queued_ = true;
            pending_start_.push_back(token);
        }
    }
}

// Wakes an object's components before its children. It works on copied tokens because hooks may
// add or remove entries. Waking something already awake is harmless, as wake_component skips hooks
// that have run.
void World::wake(GameObject& object) {
    LifeToken self = object.life();
    std::vector<LifeToken> comps;
    for (auto& c : object.components_) comps.push_back(c->life());
    for (auto& t : comps) {
        if (!*self || !object.active_in_hierarchy()) return;
        if (*t) wake_component(*static_cast<Component*>(*t));
    }
    // Collected only now, so children created by this object's own hooks are included.
    std::vector<LifeToken> kids;
    for (auto& ch : object.children_) kids.push_back(ch->life());
    for (auto& t : kids) {
        // Stops as soon as a hook has destroyed or deactivated this object; the remaining children
        // must not wake under it.
        if (!*self || !object.active_in_hierarchy()) return;
        if (*t) {
            auto* ch = static_cast<GameObject*>(*t);
            if (ch->active_self()) wake(*ch);
        }
    }
}

// Sends on_disable only where on_enable was sent. Children that are inactive themselves are
// skipped, as they were not active in the hierarchy.
void World::sleep(GameObject& object) {
    for (auto& c : object.components_)
        if (c->enable_notified_) {
            c->enable_notified_ = false;
            guarded(*c, "on_disable", [&] { c->on_disable(); });
        }
    for (auto& ch : object.children_)
        if (ch->active_self()) sleep(*ch);
}

// Under an inactive object nothing happens yet; wake() reaches the component when the object
// becomes active.
void World::enable_component(Component& c) {
    if (!c.owner_ || !c.owner_->active_in_hierarchy()) return;
    wake_component(c);
}

void World::disable_component(Component& c) {
    if (!c.enable_notified_) return;
    c.enable_notified_ = false;
    guarded(c, "on_disable", [&] { c.on_disable(); });
}

// Only components that have awoken get on_destroy. Refs to a component turn null right after its
// own hook, while the object itself stays alive until its children are done. Setting destroyed_
// first makes a repeated destroy() from a hook return early.
void World::destroy_subtree(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        if (c->awoken_ && c->alive()) guarded(*c, "on_destroy", [&] { c->on_destroy(); });
        c->mark_dead();
    }
    for (auto& ch : object.children_) destroy_subtree(*ch);
    object.mark_dead();
}

void World::destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Must come before the object is detached, since activity depends on the parent chain. It also
    // puts on_disable ahead of on_destroy.
    if (object.active_in_hierarchy()) sleep(object);
    destroy_subtree(object);
    std::unique_ptr<GameObject> owned =
        object.parent_ ? object.parent_->detach_child(&object) : unlink_root(object);
    // Memory is kept because the object may be destroying itself from one of its own hooks, still
    // on the call stack.
    if (owned) graveyard_.push_back(std::move(owned));
    structure_changed();
}

void World::destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component))
        throw std::logic_error("a Transform cannot be destroyed; destroy its GameObject");
    if (!component.alive() || !component.owner_) return;
    GameObject& owner = *component.owner_;
    disable_component(component);
    if (component.awoken_) guarded(component, "on_destroy", [&] { component.on_destroy(); });
    component.mark_dead();
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](auto& c) { return c.get() == &component; });
    if (it != owner.components_.end()) {
        component_graveyard_.push_back(std::move(*it));
        owner.components_.erase(it);
    }
    structure_changed();
}

void World::run_pending_starts() {
    std::vector<LifeToken> due;
    // Starts queued by the start hooks below go into the emptied list and wait for the next call.
    due.swap(pending_start_);
    for (auto& t : due) {
        if (!*t) continue;
        auto* c = static_cast<Component*>(*t);
        // Cleared before the checks, or wake_component could not queue a component that is
        // disabled now and enabled later.
        c->start_queued_ = false;
        if (c->started_) continue;
        if (!c->is_active_and_enabled()) continue;  // queued again when next enabled
        c->started_ = true;
        passes_changed();
        guarded(*c, "start", [&] { c->start(); });
    }
}

// Lists kept roots, then scene roots, each object's components before those of its children.
// Transforms are left out. The list is rebuilt only when the structure version has moved.
const std::vector<Component*>& World::components_in_order() {
    if (order_version_ == structure_version_) return order_;
    order_.clear();
    auto walk = [&](auto& self, GameObject& o) -> void {
        for (auto& c : o.components_)
            if (c.get() != o.transform_) order_.push_back(c.get());
        for (auto& ch : o.children_) self(self, *ch);
    };
    for (auto& r : kept_roots_) walk(walk, *r);
    for (auto& r : scene_roots_) walk(walk, *r);
    order_version_ = structure_version_;
    return order_;
}

void World::run_pass(Pass pass, void (Component::*hook)(), const char* hook_name) {
    // Indexed by Pass, so the entries must stay in the order of its values.
    static constexpr unsigned char kHookOf[kPasses] = {Component::kFixedUpdateHook, Component::kUpdateHook,
                                                       Component::kLateUpdateHook};
    PassList& list = passes_[pass];
    const std::vector<Component*>& all = components_in_order();
    // Either counter moving makes the list stale: structure for tree changes, passes for changes
    // such as a component having started.
    if (list.structure != structure_version_ || list.passes != passes_version_) {
        list.components.clear();
        for (Component* c : all)
            if (!(c->missing_hooks_ & kHookOf[pass]) && c->started_ && c->is_active_and_enabled()) list.components.push_back(c);
        list.structure = structure_version_;
        list.passes = passes_version_;
    }
    // Plain pointers hold for the whole pass: what a hook destroys is released only by
    // collect_garbage, after the passes. Once a hook has changed what is live or active,
    // each of the rest is checked again as it comes.
    const unsigned structure = structure_version_, passes = passes_version_;
    bool changed = false;
    for (size_t i = 0; i < list.components.size(); ++i) {
        Component* c = list.components[i];
        // Stays true for the rest of the pass once set. Components that became ready during the
        // pass are not in this list and wait for a later one.
        changed = changed || structure != structure_version_ || passes != passes_version_;
        if (changed && (!c->alive() || !c->started_ || !c->is_active_and_enabled())) continue;
        guarded(*c, hook_name, [&] { (c->*hook)(); });
    }
}

// Call this only while no hook or pass is running, since it frees objects they may still be using.
void World::collect_garbage() {
    graveyard_.clear();
    component_graveyard_.clear();
}

}  // namespace engine
