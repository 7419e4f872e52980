// GameObject: a named node of the scene tree with an active flag, a Transform, ordered
// components and ordered children. Objects are created through a World (or by the scene
// loader) and destroyed through World::destroy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    World* world() const { return world_; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    // Activation runs awake (first time) / on_enable / on_disable on the subtree when it
    // changes whether objects are active in the hierarchy.
    void set_active(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject& add_child(std::unique_ptr<GameObject> child);
    GameObject& create_child(std::string name);
    // Finds a descendant by a path of names joined by '/' ("" is this object).
    GameObject* find(std::string_view path) const;

    // Path of names from the scene root, joined by '/'.
    std::string path() const;
    std::string describe() const override { return path(); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& add_component(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        return static_cast<T&>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;

    std::unique_ptr<GameObject> detach_child(GameObject* child);
    void set_world_recursive(World* world);

    bool active_ = true;
    bool destroyed_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
