/*
 * Builds the error raised by a null Ref and implements lookups in the type registry. The registry
 * holds each description once: the name table owns it and the type table points at the same
 * object. Lookups return null on a miss, so callers choose how to report an unknown name.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/type_info.h"

namespace engine {

namespace {
// __cxa_demangle allocates its result with malloc, so it is copied and then freed; when it fails,
// the raw name is returned instead.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}
}  // namespace

// The holder is called through describe(), so it must still exist here. With field 'target' and
// holder Canvas/btn_Next the text starts "null reference: field 'target' of Canvas/btn_Next"; a
// null holder or field just drops its part.
void throw_null_ref(const Object* holder, const char* field, const char* type_hint) {
    std::string msg = "null reference";
    if (field) msg += std::string(": field '") + field + "'";
    if (holder) msg += " of " + holder->describe();
    msg += " (a " + demangle(type_hint) + " was expected; wire it in the scene or check that it is not destroyed)";
    throw NullRefError(msg);
}

// The first match wins if two fields share a name. The pointer leads into the vector, so it lasts
// only while the fields stay unchanged.
const FieldDesc* TypeInfo::find_field(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OpFn* TypeInfo::find_op(std::string_view op) const {
    auto it = ops.find(op);
    return it == ops.end() ? nullptr : &it->second;
}

const SeqFn* TypeInfo::find_sequence(std::string_view seq) const {
    auto it = sequences.find(seq);
    return it == sequences.end() ? nullptr : &it->second;
}

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

void Registry::add(TypeInfo info) {
    if (by_type_.count(info.type)) return;
    // Replacing the name entry would free the description the by-type table still points at.
    if (auto it = by_name_.find(info.name); it != by_name_.end())
        throw std::logic_error("type name '" + info.name + "' is already registered for " +
                               demangle(it->second->type.name()) + "; " + demangle(info.type.name()) +
                               " needs a name of its own");
    // The description gets its own heap allocation so that its address stays fixed once both
    // tables refer to it. The type entry is filled first because moving the pointer empties
    // `owned`.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    by_type_[raw->type] = raw;
    by_name_[raw->name] = std::move(owned);
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [name, info] : by_name_) out.push_back(name);
    return out;
}

}  // namespace engine
