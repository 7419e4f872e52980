// Component: behaviour attached to a GameObject. Override only the hooks you need; the
// World calls them in the order described in engine/core/README.md.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class ComponentHost;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    // The engine this component runs in; only valid once its object is part of a World.
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling calls on_enable / on_disable while the object is active.
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;

    // The registered description of this component's dynamic type (null if unregistered).
    const TypeInfo* type_info() const;
    std::string type_name() const;
    std::string describe() const override;

    // ---- sequences and calls by name (run by the World's ComponentHost) ----
    // Starts the sequence registered under `name`; a second start runs a second copy.
    void start_sequence(std::string_view name);
    // Starts a sequence made by calling a member coroutine; `name` only labels the trace.
    void start_sequence(Sequence sequence, std::string_view name = "");
    // Calls the operation registered under `op` once, after `seconds` of game time, unless
    // this component is destroyed by then.
    void invoke(std::string_view op, double seconds);
    // Calls the operation registered under `op` now. Returns false if there is none.
    bool call(std::string_view op, const Arg& arg = {});

    // ---- hooks ----
    // The per-frame hooks' own versions mark the component as having none, so the World's
    // passes leave it out from then on: an override never calls them.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() { lacks(kUpdateHook); }
    virtual void fixed_update() { lacks(kFixedUpdateHook); }
    virtual void late_update() { lacks(kLateUpdateHook); }
    virtual void on_disable() {}
    virtual void on_destroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    ComponentHost& host() const;
    static constexpr unsigned char kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4;
    void lacks(unsigned char hook);
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool enable_notified_ = false;  // on_enable called and on_disable not yet
    unsigned char missing_hooks_ = 0;  // per-frame hooks this component's type does not have
};

}  // namespace engine
