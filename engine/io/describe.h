// Describing a type for the registry, once, next to the type:
//
//   void register_level17() {
//       engine::describe<Level17>("Level17")
//           .field("anim_S2", &Level17::anim_S2)
//           .field("speedMove", &Level17::speedMove)
//           .op("Set_Quest_Unit", &Level17::Set_Quest_Unit)
//           .sequence("Set_1", &Level17::Set_1)
//           .add();
//   }
//
// A component that takes children by index declares how many it needs (`.children(7)` for its
// own object, `.children("ex_Hoa", &Level21::ex_Hoa, 7)` for the object a field names), and a
// scene with fewer fails at load.
//
// Components get a factory; plain structs (records: data assets and nested values) are
// described the same way with describe_record.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/io/wire.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) {
        info_.name = std::move(name);
        info_.type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info_.is_component = true;
            if constexpr (std::is_default_constructible_v<T>)
                info_.create_component = [] { return std::unique_ptr<Component>(new T()); };
        } else {
            info_.create_record = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
    }

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), [member](void* self, const nlohmann::json& v, WireContext& ctx) {
                                    Wire<M>::decode(static_cast<T*>(self)->*member, v, ctx);
                                }});
        return *this;
    }

    // A field written through a setter (for values whose change has effects, e.g. a trace).
    template <class M>
    TypeBuilder& setter(std::string name, void (T::*set)(M)) {
        using V = std::remove_cvref_t<M>;
        info_.fields.push_back({std::move(name), [set](void* self, const nlohmann::json& v, WireContext& ctx) {
                                    V value{};
                                    Wire<V>::decode(value, v, ctx);
                                    (static_cast<T*>(self)->*set)(std::move(value));
                                }});
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.ops[std::move(name)] = [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        info_.ops[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(arg_int(a)); };
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        info_.ops[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(arg_int(a) != 0); };
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(double)) {
        info_.ops[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(arg_double(a)); };
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        info_.ops[std::move(name)] = [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(arg_text(a)); };
        return *this;
    }

    TypeBuilder& sequence(std::string name, Sequence (T::*fn)()) {
        info_.sequences[std::move(name)] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

    // A check run on each wired component of this type after the whole file is wired.
    TypeBuilder& validate(void (*check)(T&, WireContext&)) {
        info_.validate = [check](Component& c, WireContext& ctx) { check(static_cast<T&>(c), ctx); };
        return *this;
    }

    // The component takes children 0 to count − 1 of its own object by index: a scene whose
    // object has fewer fails at load.
    TypeBuilder& children(int count) {
        info_.child_needs.push_back({"", count, [](const Component& c) { return &c.game_object(); }});
        return *this;
    }
    // The same for the object that reference field `name` (described with field) names.
    template <class M>
    TypeBuilder& children(std::string name, M T::*member, int count) {
        info_.child_needs.push_back({std::move(name), count, [member](const Component& c) -> const GameObject* {
                                         auto* target = (static_cast<const T&>(c).*member).get();
                                         if (!target) return nullptr;
                                         if constexpr (std::is_base_of_v<GameObject, std::remove_pointer_t<decltype(target)>>)
                                             return target;
                                         else
                                             return &target->game_object();
                                     }});
        return *this;
    }

    void add() { Registry::global().add(std::move(info_)); }

private:
    static int arg_int(const Arg& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* d = std::get_if<double>(&a)) return static_cast<int>(*d);
        return 0;
    }
    static double arg_double(const Arg& a) {
        if (auto* d = std::get_if<double>(&a)) return *d;
        if (auto* i = std::get_if<int>(&a)) return *i;
        return 0;
    }
    static std::string arg_text(const Arg& a) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
        return {};
    }

    TypeInfo info_;
};

template <class T>
    requires std::is_base_of_v<Component, T>
TypeBuilder<T> describe(std::string name) {
    return TypeBuilder<T>(std::move(name));
}

template <class T>
    requires(!std::is_base_of_v<Component, T>)
TypeBuilder<T> describe_record(std::string name) {
    return TypeBuilder<T>(std::move(name));
}

// Turns a JSON argument (from a button or an animation event) into an Arg.
Arg arg_from_json(const nlohmann::json& v);

}  // namespace engine
