// The type registry: each component or record type describes itself once (its name, its
// fields for scene wiring, its named operations and sequences), so that scenes, buttons,
// animation events and delayed calls can reach it by name. See engine/io/describe.h for
// the builder used to write a description.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/sequence.h"

namespace engine {

class Component;
class GameObject;
class WireContext;

// The argument a named operation is called with: none, an integer, a number or a text
// (what a button, an animation event or a delayed call can carry).
using Arg = std::variant<std::monostate, int, double, std::string>;

struct FieldDesc {
    std::string name;
    // Decodes a scene value into the field of `self`; throws WireError on a bad value.
    std::function<void(void* self, const nlohmann::json& value, WireContext& ctx)> wire;
};

// Children a component takes by index (0 to count − 1) from one object: its own (no field),
// or the object a reference field names. Checked when a scene loads, so that a scene with too
// few children fails then, naming the file, object, field and counts.
struct ChildNeed {
    std::string field;  // empty: the component's own object
    int count = 0;
    // The object whose children are taken; null when the field names nothing.
    std::function<const GameObject*(const Component&)> object;
};

using OpFn = std::function<void(Component&, const Arg&)>;
using SeqFn = std::function<Sequence(Component&)>;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool is_component = false;
    std::function<std::unique_ptr<Component>()> create_component;
    std::function<std::shared_ptr<void>()> create_record;
    std::vector<FieldDesc> fields;
    std::map<std::string, OpFn, std::less<>> ops;
    std::map<std::string, SeqFn, std::less<>> sequences;
    // Checks a wired component against its tree once the whole file is wired (sizes, shapes,
    // what it needs on other objects); reports a fault through the context's fail_field.
    std::function<void(Component&, WireContext&)> validate;
    std::vector<ChildNeed> child_needs;

    const FieldDesc* find_field(std::string_view field) const;
    const OpFn* find_op(std::string_view op) const;
    const SeqFn* find_sequence(std::string_view seq) const;
};

// Process-wide: type descriptions are static facts of the program, filled once at start-up
// by explicit register calls (no static-initialisation tricks) and read-only afterwards.
class Registry {
public:
    static Registry& global();

    // Adds a description; a second description of the same C++ type is ignored. A name that
    // another type already holds throws std::logic_error naming both types.
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name_;
    std::map<std::type_index, TypeInfo*> by_type_;
};

}  // namespace engine
