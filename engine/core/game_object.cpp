/*
 * Holds the object tree: parents own children through unique_ptr, and children point back with
 * plain pointers. Without a world, edits only change the tree. Within one, they also tell the
 * World that its structure or passes changed, and wake or enable whatever becomes active. The
 * Transform is created with the object and is its first component.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) {
    set_name(std::move(name));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
    // One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void GameObject::set_active(bool active) {
    if (active_ == active) return;
    // Compared with the state after the change, so wake and sleep run only on a real transition:
    // under an inactive parent, both readings are false and neither is called. The second reading
    // comes after on_set_active, so it includes what that callback did.
    bool was = active_in_hierarchy();
    active_ = active;
    if (!world_) return;
    world_->passes_changed();
    if (world_->on_set_active) world_->on_set_active(*this, active);
    bool now = active_in_hierarchy();
    if (now && !was) world_->wake(*this);
    if (!now && was) world_->sleep(*this);
}

GameObject& GameObject::add_child(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    children_.push_back(std::move(child));
    if (world_) {
        // The whole subtree must know its world before wake, since components reach the runtime
        // and host through it.
        c.set_world_recursive(world_);
        world_->structure_changed();
        if (c.active_in_hierarchy()) world_->wake(c);
    }
    return c;
}

GameObject& GameObject::create_child(std::string name) {
    return add_child(std::make_unique<GameObject>(std::move(name)));
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    // Empty and "." parts are skipped, so "./a//b" finds the same object as "a/b", and an empty
    // path returns this object. Among live children of the same name the first wins.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyed_ && ch->name() == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    // Joined from the root down, so a deep object costs its depth, not its depth squared.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) p += '/';
        p += (*it)->name();
    }
    return p;
}

Component& GameObject::add_component(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before enable_component, because the component reaches its object and world through this
    // pointer.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (world_) {
        world_->structure_changed();
        if (active_in_hierarchy()) world_->enable_component(c);
    }
    return c;
}

std::unique_ptr<GameObject> GameObject::detach_child(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    // Only direct children are searched; for any other pointer the result is null and nothing
    // changes.
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    // Ownership passes to the caller, and sleep is not called here.
    owned->parent_ = nullptr;
    if (world_) world_->structure_changed();
    return owned;
}

void GameObject::set_world_recursive(World* world) {
    world_ = world;
    for (auto& ch : children_) ch->set_world_recursive(world);
}

}  // namespace engine
