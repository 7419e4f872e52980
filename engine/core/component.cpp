/*
 * Connects a component to its object, its world and its registered type. Access to the engine goes
 * through owner, then world, and throws while a link is missing; sequences and operations named by
 * string are found in the TypeInfo of the dynamic type. Changes that affect which per-frame hooks
 * should run are reported to the World.
 */
#include "engine/core/component.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

Runtime& Component::runtime() const {
    if (!owner_ || !owner_->world() || !owner_->world()->runtime())
        throw std::logic_error(describe() + ": used the engine before its object joined a running world");
    return *owner_->world()->runtime();
}

ComponentHost& Component::host() const {
    if (!owner_ || !owner_->world() || !owner_->world()->host())
        throw std::logic_error(describe() + ": started a sequence or call before its object joined a running world");
    return *owner_->world()->host();
}

void Component::start_sequence(std::string_view name) {
    const TypeInfo* t = type_info();
    // An unregistered type ends in the same error as an unknown name. The function found makes the
    // Sequence for this component, and the host runs it.
    const SeqFn* fn = t ? t->find_sequence(name) : nullptr;
    if (!fn) throw std::logic_error(describe() + " has no sequence named '" + std::string(name) + "'");
    host().start_sequence(*this, (*fn)(*this), name);
}

void Component::start_sequence(Sequence sequence, std::string_view name) {
    host().start_sequence(*this, std::move(sequence), name);
}

void Component::invoke(std::string_view op, double seconds) { host().invoke(*this, op, seconds); }

bool Component::call(std::string_view op, const Arg& arg) {
    const TypeInfo* t = type_info();
    const OpFn* fn = t ? t->find_op(op) : nullptr;
    if (!fn) return false;
    // Emitted before the operation runs, so events it causes follow it in the trace. Outside a
    // world the operation still runs, untraced.
    if (auto* w = game_object().world())
        w->trace().emit("call", {{"owner", game_object().path()}, {"name", std::string(op)}});
    (*fn)(*this, arg);
    return true;
}

void Component::lacks(unsigned char hook) {
    // Bits add up: lacking update (1) and late_update (4) gives 5.
    missing_hooks_ |= hook;
    if (World* w = owner_ ? owner_->world() : nullptr) w->passes_changed();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World* w = owner_ ? owner_->world() : nullptr;
    if (w) w->passes_changed();
    // On an inactive object only the flag changes, and neither World call is made.
    if (!w || !owner_->active_in_hierarchy()) return;
    if (enabled)
        w->enable_component(*this);
    else
        w->disable_component(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && alive() && owner_ && owner_->alive() && owner_->active_in_hierarchy();
}

// The dynamic type is the full one only outside construction and destruction; in a base
// constructor typeid sees just that base.
const TypeInfo* Component::type_info() const { return Registry::global().find(typeid(*this)); }

std::string Component::type_name() const {
    const TypeInfo* t = type_info();
    return t ? t->name : std::string(typeid(*this).name());
}

std::string Component::describe() const {
    return type_name() + " on '" + (owner_ ? owner_->path() : std::string("?")) + "'";
}

}  // namespace engine
