/*
 * Turns parsed JSON values into typed fields and words the error when a value does not fit.
 * wire_record matches an object's keys to a type's fields and passes each value on to that field's
 * wire function, while the Wire decoders check the JSON kind before they store anything. They all
 * report through WireContext, so its location has to be set before decoding for a message to name
 * the right object, and its roots or prefab root before a reference is decoded. The first fault
 * throws, leaving fields wired earlier with their new values.
 */
#include "engine/io/wire.h"

#include <fstream>
#include <regex>

#include "engine/io/describe.h"

namespace engine {

const char* json_kind(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a flag";
        // The JSON parser stores 5 as unsigned and -5 as signed, so both kinds share one wording.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

std::string WireContext::where() const {
    std::string w = file_;
    if (object_) w += ": object '" + object_->path() + "'";
    else if (!object_path_.empty()) w += ": object '" + object_path_ + "'";
    if (holder_) {
        // A holder that is not a Component adds nothing to the message.
        if (auto* c = dynamic_cast<const Component*>(holder_)) w += ", component " + c->type_name();
    }
    if (field_) w += ", field '" + *field_ + "'";
    return w;
}

void WireContext::fail(const std::string& message) const { throw WireError(where() + ": " + message); }

void WireContext::fail_field(const std::string& field, const std::string& message) {
    // field_ is only a pointer, so the name is copied into the context to stay valid after the
    // caller's string is gone.
    field_storage_ = field;
    field_ = &field_storage_;
    fail(message);
}

GameObject& WireContext::resolve(std::string_view path) {
    std::string full(path);
    // Scans on after a match so that a duplicate name fails instead of the first one winning. No
    // match gives null, and the caller words that error.
    auto step = [&](const std::vector<GameObject*>& candidates, std::string_view name) -> GameObject* {
        GameObject* found = nullptr;
        for (GameObject* c : candidates)
            if (c->name() == name) {
                if (found) fail("path '" + full + "' is ambiguous: two objects named '" + std::string(name) + "'");
                found = c;
            }
        return found;
    };
    auto children_of = [](GameObject* o) {
        std::vector<GameObject*> out;
        for (auto& ch : o->children()) out.push_back(ch.get());
        return out;
    };

    // A prefab root takes precedence over the scene roots, and the whole path is then walked below
    // it. Without one, the first segment picks a root: "A/B/C" finds root A and leaves "B/C" for
    // the loop.
    GameObject* cur = prefab_root_;
    std::string_view rest = path;
    if (!cur) {
        if (!roots_) fail("object references cannot be resolved here");
        size_t slash = rest.find('/');
        std::string_view head = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        cur = step(*roots_, head);
        if (!cur) fail("no object at path '" + full + "' (no root object named '" + std::string(head) + "')");
    }
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Makes "A//B/" equal to "A/B", and lets "" or "." mean the prefab root. In a scene the
        // first segment is matched before this loop, so a leading "." is looked up as a root's
        // name. ".." has no special meaning.
        if (part.empty() || part == ".") continue;
        GameObject* next = step(children_of(cur), part);
        if (!next) fail("no object at path '" + full + "' ('" + cur->path() + "' has no child '" + std::string(part) + "')");
        cur = next;
    }
    return *cur;
}

// Fields whose keys are absent keep the value they had, so defaults survive.
void wire_record(void* self, const TypeInfo& info, const nlohmann::json& value, WireContext& ctx) {
    if (!value.is_object()) ctx.fail("expected an object with the fields of " + info.name + ", got " + json_kind(value));
    for (auto& [key, v] : value.items()) {
        const FieldDesc* f = info.find_field(key);
        if (!f) {
            std::string known;
            for (auto& fd : info.fields) known += (known.empty() ? "" : ", ") + fd.name;
            ctx.fail("unknown field '" + key + "' in " + info.name + " (its fields: " + known + ")");
        }
        try {
            f->wire(self, v, ctx);
        } catch (const WireError& e) {
            // The context's field stays the outer one during nested wiring, so each level appends
            // its own, innermost first: "(in Inner.x) (in Outer.inner)".
            throw WireError(std::string(e.what()) + " (in " + info.name + "." + key + ")");
        }
    }
}

void Wire<bool>::decode(bool& out, const nlohmann::json& v, WireContext& ctx) {
    if (!v.is_boolean()) ctx.fail(std::string("expected true or false, got ") + json_kind(v));
    out = v.get<bool>();
}

void Wire<std::string>::decode(std::string& out, const nlohmann::json& v, WireContext& ctx) {
    if (!v.is_string()) ctx.fail(std::string("expected a text, got ") + json_kind(v));
    out = v.get<std::string>();
}

namespace {
// Both bounds are inclusive. Checking the count here lets callers index the first min entries
// without a test of their own.
std::vector<float> numbers(const nlohmann::json& v, size_t min, size_t max, WireContext& ctx, const char* what) {
    if (!v.is_array() || v.size() < min || v.size() > max)
        ctx.fail(std::string("expected ") + what + ", got " + json_kind(v) +
                 (v.is_array() ? " of " + std::to_string(v.size()) : std::string()));
    std::vector<float> out;
    for (auto& n : v) {
        if (!n.is_number()) ctx.fail(std::string("expected ") + what + ", but an entry is " + json_kind(n));
        out.push_back(n.get<float>());
    }
    return out;
}
}  // namespace

void Wire<Vec2>::decode(Vec2& out, const nlohmann::json& v, WireContext& ctx) {
    auto n = numbers(v, 2, 2, ctx, "[x, y]");
    out = {n[0], n[1]};
}

void Wire<Vec3>::decode(Vec3& out, const nlohmann::json& v, WireContext& ctx) {
    auto n = numbers(v, 2, 3, ctx, "[x, y] or [x, y, z]");
    out = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}

void Wire<Color>::decode(Color& out, const nlohmann::json& v, WireContext& ctx) {
    if (v.is_string()) {
        static const std::regex hex("#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?");
        std::smatch m;
        std::string s = v.get<std::string>();
        if (!std::regex_match(s, m, hex)) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Offsets skip the '#': "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha
        // 1 as no fourth pair matched. The regex has already ensured that stoi sees hex digits.
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        out = {byte(1), byte(3), byte(5), m[2].matched ? byte(7) : 1.0f};
        return;
    }
    // List entries are stored as given, without the division by 255 that hex pairs get.
    auto n = numbers(v, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"");
    out = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void Wire<Ref<GameObject>>::decode(Ref<GameObject>& out, const nlohmann::json& v, WireContext& ctx) {
    out = nullptr;
    // Labelled before the null check, so a reference left empty on purpose carries its holder and
    // field too.
    out.label(ctx.holder(), ctx.field_name());
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail(std::string("expected an object path (text) or null, got ") + json_kind(v));
    out = &ctx.resolve(v.get<std::string>());
}

void Wire<SpriteRef>::decode(SpriteRef& out, const nlohmann::json& v, WireContext& ctx) {
    out.reset();
    if (v.is_null()) return;
    if (v.is_string()) {
        try {
            out = ctx.assets().load<Sprite>(v.get<std::string>());
        } catch (const AssetError& e) {
            // Rethrown as a WireError so that the message gains the file, object and field.
            ctx.fail(e.what());
        }
        return;
    }
    if (!v.is_object() || !v.contains("path"))
        ctx.fail(std::string("expected a sprite path, or {\"path\", \"size\", \"pivot\"}, got ") + json_kind(v));
    // A null path would decode to an empty base, which is dereferenced below, so only a text gets
    // through.
    if (!v["path"].is_string())
        ctx.fail(std::string("expected the sprite's \"path\" as a text, got ") + json_kind(v["path"]));
    SpriteRef base;
    Wire<SpriteRef>::decode(base, v["path"], ctx);
    // The loaded sprite is const and may have other holders, so size and pivot are changed on a
    // copy. Keys not given keep the loaded values.
    auto s = std::make_shared<Sprite>(*base);
    for (auto& [key, val] : v.items()) {
        if (key == "path") continue;
        if (key == "size")
            Wire<Vec2>::decode(s->size, val, ctx);
        else if (key == "pivot")
            Wire<Vec2>::decode(s->pivot, val, ctx);
        else
            ctx.fail("unknown sprite key '" + key + "' (expected path, size, pivot)");
    }
    // Assigned only after every key has decoded, so a bad key leaves the field empty.
    out = s;
}

Arg arg_from_json(const nlohmann::json& v) {
    // Tested before is_number, which is also true for integers: 3 becomes an int, 3.0 a double.
    // Flags become 1 or 0, while null, lists and objects give an empty Arg rather than an error.
    if (v.is_number_integer()) return Arg(v.get<int>());
    if (v.is_number()) return Arg(v.get<double>());
    if (v.is_string()) return Arg(v.get<std::string>());
    if (v.is_boolean()) return Arg(v.get<bool>() ? 1 : 0);
    return Arg{};
}

}  // namespace engine
