// Field wiring: turning scene-file values into component and record fields. One decoder per
// field kind (numbers, flags, texts, vectors, colours, lists, references to objects,
// transforms and components, asset references, nested records); each reports a bad value as
// a WireError that names the file, the object path and the field.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_info.h"
#include "engine/core/visual.h"
#include "engine/io/assets.h"

namespace engine {

class WireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a decoder needs: where it is (for messages), how to find objects, and the assets.
class WireContext {
public:
    WireContext(std::string file, Assets& assets) : file_(std::move(file)), assets_(assets) {}

    Assets& assets() { return assets_; }
    const std::string& file() const { return file_; }

    // The tree paths are resolved against: "A/B" is child B of root A (scene) or of the
    // prefab root's child A (prefab, where "" or "." is the prefab root itself).
    void set_roots(const std::vector<GameObject*>* roots, GameObject* prefab_root) {
        roots_ = roots;
        prefab_root_ = prefab_root;
    }
    void set_location(std::string object_path, const Object* holder, const std::string* field) {
        object_path_ = std::move(object_path);
        object_ = nullptr;
        holder_ = holder;
        field_ = field;
    }
    // The same for an object of the tree; its path is worked out only for a message.
    void set_location(const GameObject& object, const Object* holder, const std::string* field) {
        object_path_.clear();
        object_ = &object;
        holder_ = holder;
        field_ = field;
    }
    const Object* holder() const { return holder_; }
    const char* field_name() const { return field_ ? field_->c_str() : nullptr; }

    // Finds exactly one object by path; throws WireError if there is none or more than one.
    GameObject& resolve(std::string_view path);

    // "file: object 'path', field 'name': message"
    [[noreturn]] void fail(const std::string& message) const;
    // The same, naming `field` of the current component (for checks made after wiring).
    [[noreturn]] void fail_field(const std::string& field, const std::string& message);
    std::string where() const;

private:
    std::string file_;
    Assets& assets_;
    const std::vector<GameObject*>* roots_ = nullptr;
    GameObject* prefab_root_ = nullptr;
    std::string object_path_;
    const GameObject* object_ = nullptr;
    const Object* holder_ = nullptr;
    const std::string* field_ = nullptr;
    std::string field_storage_;
};

// Decodes a registered record type's fields from a JSON object (used for nested records and
// data assets). `self` points at a T whose TypeInfo is `info`.
void wire_record(void* self, const TypeInfo& info, const nlohmann::json& value, WireContext& ctx);

const char* json_kind(const nlohmann::json& v);

template <class T>
struct Wire;

template <class T>
concept WireableInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <WireableInteger T>
struct Wire<T> {
    static void decode(T& out, const nlohmann::json& v, WireContext& ctx) {
        if (!v.is_number_integer()) ctx.fail(std::string("expected an integer, got ") + json_kind(v));
        out = v.get<T>();
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct Wire<T> {
    static void decode(T& out, const nlohmann::json& v, WireContext& ctx) {
        if (!v.is_number()) ctx.fail(std::string("expected a number, got ") + json_kind(v));
        out = v.get<T>();
    }
};

template <>
struct Wire<bool> {
    static void decode(bool& out, const nlohmann::json& v, WireContext& ctx);
};
template <>
struct Wire<std::string> {
    static void decode(std::string& out, const nlohmann::json& v, WireContext& ctx);
};
template <>
struct Wire<Vec2> {
    static void decode(Vec2& out, const nlohmann::json& v, WireContext& ctx);
};
template <>
struct Wire<Vec3> {
    static void decode(Vec3& out, const nlohmann::json& v, WireContext& ctx);
};
template <>
struct Wire<Color> {
    static void decode(Color& out, const nlohmann::json& v, WireContext& ctx);
};

template <class T>
struct Wire<std::vector<T>> {
    static void decode(std::vector<T>& out, const nlohmann::json& v, WireContext& ctx) {
        if (!v.is_array()) ctx.fail(std::string("expected a list, got ") + json_kind(v));
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                Wire<T>::decode(out[i], v[i], ctx);
            } catch (const WireError& e) {
                throw WireError(std::string(e.what()) + " (list entry " + std::to_string(i) + ")");
            }
        }
    }
};

template <>
struct Wire<Ref<GameObject>> {
    static void decode(Ref<GameObject>& out, const nlohmann::json& v, WireContext& ctx);
};

template <class T>
    requires std::is_base_of_v<Component, T>
struct Wire<Ref<T>> {
    static void decode(Ref<T>& out, const nlohmann::json& v, WireContext& ctx) {
        out = nullptr;
        out.label(ctx.holder(), ctx.field_name());
        if (v.is_null()) return;
        if (!v.is_string()) ctx.fail(std::string("expected an object path (text) or null, got ") + json_kind(v));
        GameObject& target = ctx.resolve(v.get<std::string>());
        T* found = nullptr;
        for (auto& c : target.components())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (found) ctx.fail("object '" + target.path() + "' has more than one " + type_label() + "; the reference is ambiguous");
                found = t;
            }
        if (!found) ctx.fail("object '" + target.path() + "' has no " + type_label());
        out = found;
    }
    static std::string type_label() {
        const TypeInfo* t = Registry::global().find(typeid(T));
        return t ? t->name : std::string("component of the expected type");
    }
};

template <>
struct Wire<SpriteRef> {
    static void decode(SpriteRef& out, const nlohmann::json& v, WireContext& ctx);
};

// Any other shared asset: a path loaded through Assets (a loader, or a record data file).
template <class T>
struct Wire<std::shared_ptr<const T>> {
    static void decode(std::shared_ptr<const T>& out, const nlohmann::json& v, WireContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_string()) ctx.fail(std::string("expected an asset path (text) or null, got ") + json_kind(v));
        try {
            out = ctx.assets().load<T>(v.get<std::string>());
        } catch (const WireError&) {
            throw;
        } catch (const std::exception& e) {  // loaders of other modules throw their own errors
            ctx.fail(e.what());
        }
    }
};

// A nested record held by value (a registered record type).
template <class T>
struct Wire {
    static void decode(T& out, const nlohmann::json& v, WireContext& ctx) {
        const TypeInfo* info = Registry::global().find(typeid(T));
        if (!info) ctx.fail("this field's type is not registered; describe it with engine::describe_record");
        wire_record(&out, *info, v, ctx);
    }
};

}  // namespace engine
