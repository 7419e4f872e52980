/*
 * Checks JSON values for the loaders and words the errors. Each typed check either returns the
 * value or throws through fail, so callers can use the result without testing it. A path serves
 * only the message and is not used to look anything up, so the caller must keep it in step with
 * the value it passes. The reader holds no state but the file label.
 */
#include "engine/anim/json_reader.h"

#include <limits>

#include "engine/anim/library.h"

namespace engine::anim_detail {

// At the top level there is no leading dot: "" and "length" give "length", while "tracks[0]" and
// "keys" give "tracks[0].keys".
std::string member_path(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string index_path(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

const char* json_kind(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a flag";
        // The parser stores 3 as unsigned and -3 as signed, so both types need the same wording.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

void JsonReader::fail(const std::string& path, const std::string& what) const {
    throw AnimationError(path.empty() ? file_ + ": " + what : file_ + ": " + path + ": " + what);
}

void JsonReader::object(const json& v, const std::string& path, std::initializer_list<const char*> allowed) const {
    if (!v.is_object()) fail(path, std::string("expected an object, got ") + json_kind(v));
    for (auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        fail(member_path(path, key), "unknown field (expected one of: " + list + ")");
    }
}

const json& JsonReader::list(const json& v, const std::string& path) const {
    if (!v.is_array()) fail(path, std::string("expected a list, got ") + json_kind(v));
    return v;
}

// A field that is present but null gives a pointer to a null value, not nullptr. The pointer
// refers into `obj` and is valid only while that lives unchanged.
const json* JsonReader::find(const json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const json& JsonReader::required(const json& obj, const char* key, const std::string& path,
                                 const char* expected) const {
    const json* v = find(obj, key);
    // `path` names the enclosing object, since the missing field has no value to point at.
    if (!v) fail(path, std::string("missing field '") + key + "' (" + expected + ")");
    return *v;
}

double JsonReader::number(const json& v, const std::string& path) const {
    // Integers pass as well: 2 is returned as 2.0.
    if (!v.is_number()) fail(path, std::string("expected a number, got ") + json_kind(v));
    return v.get<double>();
}

int JsonReader::integer(const json& v, const std::string& path) const {
    // Refuses 2.0, which JSON parsing stores as a floating-point number.
    if (!v.is_number_integer()) fail(path, std::string("expected an integer, got ") + json_kind(v));
    // Read into a wider type so the range can be tested before narrowing: 2147483648 does not fit
    // a 32-bit int and fails.
    auto i = v.get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        fail(path, "integer out of range");
    return static_cast<int>(i);
}

bool JsonReader::flag(const json& v, const std::string& path) const {
    if (!v.is_boolean()) fail(path, std::string("expected true or false, got ") + json_kind(v));
    return v.get<bool>();
}

std::string JsonReader::text(const json& v, const std::string& path) const {
    if (!v.is_string()) fail(path, std::string("expected a text, got ") + json_kind(v));
    return v.get<std::string>();
}

}  // namespace engine::anim_detail
