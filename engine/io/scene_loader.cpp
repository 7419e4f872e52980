/*
 * Builds object trees from scene and prefab files in two phases. First make_object() walks the
 * JSON, creates objects and components, expands prefabs and applies their overrides, while each
 * component's JSON is queued in a Build. Then wire_all() fills in the fields, when objects that
 * fields refer to by path exist, and checks the finished components. The queue points into
 * documents cached by Assets and into the new tree, so both must stay in place until wiring ends.
 * Errors in a file end the build as SceneError. The catalogue at the end maps scene names in any
 * letter case to file paths.
 */
#include "engine/io/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/io/wire.h"

namespace engine {

namespace {
constexpr int kMaxPrefabDepth = 8;  // prefabs may nest; a cycle must not recurse forever
// Objects inside objects, counted through prefabs too. The deepest scene of ours is about ten;
// far deeper trees only come from broken or hostile files, and would overflow the stack of the
// builder and of every walk over the tree.
constexpr int kMaxObjectNesting = 64;

// A key outside this list stops the load, so a misspelt key is reported instead of ignored. A new
// key must be added here as well as handled in make_object().
const std::set<std::string> kObjectKeys = {"name", "active", "position", "scale", "rotation",
                                           "components", "children", "prefab", "overrides"};
// No "children" or "prefab" here: an override can change objects and add components, but not add
// objects to the prefab.
const std::set<std::string> kOverrideKeys = {"path",     "name",       "active", "position",
                                             "rotation", "components", "scale",  "add_components"};

std::string lower(std::string_view s) {
    std::string out(s);
    // Takes unsigned char because std::tolower is undefined for negative values, which a plain
    // char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The children a component's type says it takes by index must be there before anything runs.
void check_child_needs(const Component& c, const TypeInfo& info, WireContext& ctx) {
    for (const ChildNeed& need : info.child_needs) {
        const GameObject* object = need.object(c);
        if (!object) continue;  // a field naming nothing is the field's own check
        int have = object->transform().child_count();
        // With a need of 7 the component uses children 0 to 6: seven or more pass, while five fail
        // with "needs at least 7, it has 5".
        if (have >= need.count) continue;
        std::string what = info.name + " takes children 0 to " + std::to_string(need.count - 1) + " of '" + object->path() +
                           "' by index and needs at least " + std::to_string(need.count) + ", it has " +
                           std::to_string(have);
        // An empty field name marks a need on the component's own object, so there is no field for
        // the message to name.
        if (need.field.empty()) ctx.fail(what);
        ctx.fail_field(need.field, what);
    }
}
}  // namespace

// A component (or override) whose fields are wired once the whole tree exists.
struct SceneLoader::Pending {
    Component* component;
    // Points into the document held by the Assets cache, not to a copy, so that document must not
    // be changed or dropped before wire_all() is done.
    const nlohmann::json* def;
    // The file this JSON was written in, which for an override is not the prefab's own file;
    // messages name it.
    std::string file;
    GameObject* prefab_root;  // null: paths are from the scene roots
};

struct SceneLoader::Build {
    std::vector<Pending> pending;
    // Plain pointers for path lookups while wiring; the objects themselves are owned by the
    // separate `roots` vector that make_object() fills.
    std::vector<GameObject*> roots;
};

// Touches only what `def` names, so it can run several times on one object: for a prefab's own
// definition, then for the instance, then for an override. The last value given wins.
void SceneLoader::apply_transform(GameObject& o, const nlohmann::json& def, const std::string& file) {
    WireContext ctx(file, assets_);
    Transform& t = o.transform();
    auto fail = [&](const std::string& field, const std::string& msg) {
        throw SceneError(file + ": object '" + o.path() + "', field '" + field + "': " + msg);
    };
    auto vec3 = [&](const nlohmann::json& v, const std::string& field, float fill) -> Vec3 {
        // One number spreads over x and y but not z: a scale of 2 gives {2, 2, 1}. Only scale gets
        // here with a number, as position refuses one and rotation handles it itself.
        if (v.is_number()) {
            float f = v.get<float>();
            return {f, f, fill == 1 ? 1.0f : 0.0f};
        }
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !std::all_of(v.begin(), v.end(), [](auto& n) { return n.is_number(); }))
            fail(field, std::string("expected [x, y] or [x, y, z], got ") + json_kind(v));
        // A missing z takes `fill`, which is 0 for position and rotation and 1 for scale, so [2,
        // 3] as a scale leaves the depth unscaled.
        return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fill};
    };
    if (auto it = def.find("position"); it != def.end()) {
        // Refused here because vec3() would accept it and put the same number into x and y.
        if (it->is_number()) fail("position", "expected [x, y] or [x, y, z], got a number");
        t.set_local_position(vec3(*it, "position", 0));
    }
    if (auto it = def.find("scale"); it != def.end()) t.set_local_scale(vec3(*it, "scale", 1));
    if (auto it = def.find("rotation"); it != def.end()) {
        // A single number is a turn about the z axis, the usual case in a 2D scene.
        if (it->is_number())
            t.set_euler_angles({0, 0, it->get<float>()});
        else
            t.set_euler_angles(vec3(*it, "rotation", 0));
    }
    if (auto it = def.find("active"); it != def.end()) {
        if (!it->is_boolean()) fail("active", std::string("expected true or false, got ") + json_kind(*it));
        o.set_active(it->get<bool>());
    }
}

// Creates one object with its subtree and returns a reference to it; the owner is `parent` or,
// without one, `roots`. A definition with "prefab" calls this again on the prefab's root and then
// adjusts the result. `prefab_root` is the object from which field paths in `file` start, null in
// a scene file. `depth` counts prefabs inside prefabs, while nesting_ counts objects inside
// objects.
GameObject& SceneLoader::make_object(const nlohmann::json& def, Build& b, const std::string& file, GameObject* prefab_root,
                                     bool is_prefab_root, GameObject* parent,
                                     std::vector<std::unique_ptr<GameObject>>& roots, int depth) {
    // Only a message needs the parent's path: working it out for every object costs the
    // depth of the tree each time.
    auto under = [&] { return parent ? "under '" + parent->path() + "'" : std::string("at the top level"); };
    if (!def.is_object()) throw SceneError(file + ": " + under() + ": an object must be a JSON object");
    auto given = def.find("name");
    // For messages only, since the name is not checked yet; "?" stands for a missing or non-text
    // one.
    std::string shown = given != def.end() && given->is_string() ? given->get<std::string>() : "?";
    for (auto& [key, v] : def.items())
        if (!kObjectKeys.count(key))
            throw SceneError(file + ": object '" + shown + "' " + under() + ": unknown key '" + key +
                             "' (expected name, active, position, scale, rotation, components, children, prefab, overrides)");

    if (auto p = def.find("prefab"); p != def.end()) {
        if (!p->is_string()) throw SceneError(file + ": " + under() + ": field 'prefab' must be an asset path");
        // The contents of an instance come from the prefab file, so a list given here would
        // compete with the prefab's own.
        for (const char* key : {"components", "children"})
            if (def.contains(key))
                throw SceneError(file + ": prefab instance " + under() + ": \"" + key + "\" is not allowed on an instance (use overrides)");
        std::string prefab_file = p->get<std::string>();
        // A scene starts at depth 0, so eight prefabs can sit one inside the other and the ninth
        // is refused. A prefab that contains itself ends here too.
        if (depth >= kMaxPrefabDepth) throw SceneError(file + ": prefab '" + prefab_file + "' nests too deep (a cycle?)");
        const nlohmann::json* pdoc;
        try {
            pdoc = &assets_.json(prefab_file);
        } catch (const AssetError& e) {
            throw SceneError(file + ": " + under() + ", field 'prefab': " + e.what());
        }
        if (!pdoc->is_object() || !pdoc->contains("root")) throw SceneError(prefab_file + ": a prefab file needs a \"root\" object");
        // The prefab's root takes the instance's place directly under `parent`, with no wrapper
        // object. Passing null and true makes that root the start of the prefab's own field paths,
        // and passing `prefab_file` makes errors inside it name the prefab.
        GameObject& o = make_object((*pdoc)["root"], b, prefab_file, nullptr, true, parent, roots, depth + 1);
        // Optional on an instance: without it the object keeps the name from the prefab file.
        if (auto n = def.find("name"); n != def.end()) {
            if (!n->is_string() || n->get<std::string>().empty())
                throw SceneError(file + ": prefab instance " + under() + ": \"name\" must be a non-empty text");
            o.set_name(n->get<std::string>());
        }
        // Has to follow the build, as the prefab's own position, scale, rotation and active flag
        // would otherwise overwrite those of the instance.
        apply_transform(o, def, file);
        // Overrides are written in the outer file, so they get that file's name and root, not the
        // prefab's.
        if (auto ov = def.find("overrides"); ov != def.end()) apply_overrides(o, *ov, b, file, prefab_root);
        return o;
    }
    if (def.contains("overrides")) throw SceneError(file + ": object '" + shown + "': \"overrides\" only apply to a prefab instance");

    auto n = def.find("name");
    if (n == def.end() || !n->is_string() || n->get<std::string>().empty())
        throw SceneError(file + ": " + under() + ": every object needs a non-empty \"name\"");
    auto owned = std::make_unique<GameObject>(n->get<std::string>());
    // Taken before the move below, which leaves `owned` empty.
    GameObject& o = *owned;
    if (parent) {
        // Attached before its components and children are read, so path() gives the full path in
        // the messages that follow.
        parent->add_child(std::move(owned));
    } else {
        roots.push_back(std::move(owned));
        b.roots.push_back(&o);
    }
    // Handed down to the children: in a prefab whose root is "Panel", everything below gets
    // "Panel", while in a scene file it stays null.
    GameObject* my_root = is_prefab_root ? &o : prefab_root;
    apply_transform(o, def, file);

    if (auto comps = def.find("components"); comps != def.end()) {
        if (!comps->is_array()) throw SceneError(file + ": object '" + o.path() + "': \"components\" must be a list");
        for (auto& cdef : *comps) {
            if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string())
                throw SceneError(file + ": object '" + o.path() + "': every component needs a \"type\"");
            std::string type = cdef["type"].get<std::string>();
            const TypeInfo* info = Registry::global().find(type);
            if (!info || !info->is_component)
                throw SceneError(file + ": object '" + o.path() + "': unknown component type '" + type + "'");
            // A type registered without a factory, such as a component with no default
            // constructor, is known but cannot be created from a file.
            if (!info->create_component)
                throw SceneError(file + ": object '" + o.path() + "': component type '" + type + "' cannot be placed in a scene");
            Component& c = o.add_component(info->create_component());
            // Only queued: a field may name an object further down the file that does not exist
            // yet.
            b.pending.push_back({&c, &cdef, file, my_root});
        }
    }
    if (auto kids = def.find("children"); kids != def.end()) {
        if (!kids->is_array()) throw SceneError(file + ": object '" + o.path() + "': \"children\" must be a list");
        // Counts the objects whose "children" lists are open at this moment. Unlike `depth` it
        // grows with each level and carries on into prefabs: 64 open lists pass, the 65th fails.
        if (++nesting_ > kMaxObjectNesting) {
            throw SceneError(file + ": object '" + o.path() + "': objects nest deeper than " +
                             std::to_string(kMaxObjectNesting) + " levels");
        }
        // `depth` is passed on unchanged, as a child alone does not enter another prefab.
        for (auto& kdef : *kids) make_object(kdef, b, file, my_root, false, &o, roots, depth);
        // Skipped when a child throws, which is why both build functions set the counter to 0
        // before they start.
        --nesting_;
    }
    return o;
}

// Applies the entries in list order, each to one object of the instance. Position, name and the
// like change at once; component fields are queued behind the prefab's own and take effect in
// wire_all().
void SceneLoader::apply_overrides(GameObject& instance, const nlohmann::json& overrides, Build& b, const std::string& file,
                                  GameObject* context_root) {
    // Worked out once, so messages keep the path the instance had at the start even if an entry
    // renames it.
    std::string at = file + ": prefab instance '" + instance.path() + "'";
    if (!overrides.is_array()) throw SceneError(at + ": \"overrides\" must be a list");
    for (auto& odef : overrides) {
        if (!odef.is_object()) throw SceneError(at + ": each override must be an object");
        for (auto& [key, v] : odef.items())
            if (!kOverrideKeys.count(key)) throw SceneError(at + ": unknown override key '" + key + "'");
        if (odef.contains("path") && !odef["path"].is_string()) throw SceneError(at + ": override \"path\" must be a text");
        std::string path = odef.value("path", std::string());
        // No path, an empty one or "." means the instance itself; other paths are looked up from
        // it.
        GameObject* target = path.empty() || path == "." ? &instance : instance.find(path);
        if (!target) throw SceneError(at + ": override path '" + path + "' finds no object");
        apply_transform(*target, odef, file);
        if (auto n = odef.find("name"); n != odef.end()) {
            if (!n->is_string() || n->get<std::string>().empty()) throw SceneError(at + ": override \"name\" must be a non-empty text");
            // Later entries in the list must use the new name in their paths.
            target->set_name(n->get<std::string>());
        }
        // Comes before "components", so one entry can add a component and also set its fields
        // there.
        if (auto adds = odef.find("add_components"); adds != odef.end()) add_override_components(*target, *adds, b, file, at, context_root);
        auto comps = odef.find("components");
        if (comps == odef.end()) continue;
        if (!comps->is_array()) throw SceneError(at + ": override of '" + target->path() + "': \"components\" must be a list");
        for (auto& cdef : *comps) {
            std::string type = cdef.is_object() && cdef.contains("type") && cdef["type"].is_string()
                                   ? cdef["type"].get<std::string>() : std::string();
            const TypeInfo* info = Registry::global().find(type);
            if (!info) throw SceneError(at + ": override of '" + target->path() + "': unknown component type '" + type + "'");
            Component* found = nullptr;
            for (auto& c : target->components()) {
                const Component& comp = *c;  // named first: clang flags typeid of an expression with a call in it
                // Compares the exact class: a component derived from the named type does not
                // match.
                if (std::type_index(typeid(comp)) == info->type) {
                    // The search goes on after the first match to notice a second one, since
                    // nothing in the file could say which is meant.
                    if (found)
                        throw SceneError(at + ": override of '" + target->path() + "': it has more than one " + type +
                                         "; the override is ambiguous");
                    found = c.get();
                }
            }
            if (!found) throw SceneError(at + ": override of '" + target->path() + "': it has no " + type + " to override");
            // Stands behind the prefab's entry for the same component. If the prefab gives a speed
            // of 2 and the override 5, both are wired in that order and 5 remains; a field with a
            // setter has its setter called twice.
            b.pending.push_back({found, &cdef, file, context_root});
        }
    }
}

// A level adds what the shared prefab lacks (a camera follower on its camera). Adding a second
// component of a type the object already has is refused: it would make later overrides ambiguous.
void SceneLoader::add_override_components(GameObject& target, const nlohmann::json& adds, Build& b, const std::string& file,
                                          const std::string& at, GameObject* context_root) {
    std::string where = at + ": override of '" + target.path() + "'";
    if (!adds.is_array()) throw SceneError(where + ": \"add_components\" must be a list");
    for (auto& cdef : adds) {
        std::string type = cdef.is_object() && cdef.contains("type") && cdef["type"].is_string() ? cdef["type"].get<std::string>() : "";
        const TypeInfo* info = Registry::global().find(type);
        if (!info || !info->is_component) throw SceneError(where + ": add_components: unknown component type '" + type + "'");
        if (!info->create_component) throw SceneError(where + ": add_components: component type '" + type + "' cannot be placed in a scene");
        // Components from this list are attached as they are read, so the same type listed twice
        // is caught here too.
        for (auto& c : target.components()) {
            const Component& existing = *c;
            if (std::type_index(typeid(existing)) == info->type)
                throw SceneError(where + ": add_components: it already has a " + type + " (set its fields with \"components\")");
        }
        Component& c = target.add_component(info->create_component());
        // The whole entry is queued, so its fields can be given right beside its "type"; their
        // paths start from the file with the override.
        b.pending.push_back({&c, &cdef, file, context_root});
    }
}

// Works through the queue twice: the first pass sets fields, the second checks whole components.
// Checks cannot run during the first pass, because a later override may still change a component.
void SceneLoader::wire_all(Build& b) {
    for (auto& p : b.pending) {
        const TypeInfo* info = p.component->type_info();
        WireContext ctx(p.file, assets_);
        ctx.set_roots(&b.roots, p.prefab_root);
        for (auto& [key, v] : p.def->items()) {
            // Already used to create or find the component.
            if (key == "type") continue;
            // Accepted on components of all types, so it is handled here and not looked up among
            // the registered fields.
            if (key == "enabled") {
                ctx.set_location(p.component->game_object(), p.component, nullptr);
                if (!v.is_boolean()) ctx.fail("\"enabled\" must be true or false");
                p.component->set_enabled(v.get<bool>());
                continue;
            }
            const FieldDesc* f = info->find_field(key);
            // Set before the unknown-field check, so that its message can say which object and
            // component are meant.
            ctx.set_location(p.component->game_object(), p.component, f ? &f->name : nullptr);
            if (!f) {
                std::string known;
                for (auto& fd : info->fields) known += (known.empty() ? "" : ", ") + fd.name;
                ctx.fail("unknown field '" + key + "' (" + info->name + " has: " + (known.empty() ? "no fields" : known) + ")");
            }
            try {
                f->wire(p.component, v, ctx);
            } catch (const WireError& e) {
                throw SceneError(e.what());
            }
        }
    }
    // Checks that look at a component as a whole, once every field of the file is in place.
    std::set<Component*> checked;
    for (auto& p : b.pending) {
        const TypeInfo* info = p.component->type_info();
        // A component with overrides is queued more than once. insert() succeeds only the first
        // time, so a prefab component with one override has two entries but one check, reported
        // under the file of the first.
        if ((!info->validate && info->child_needs.empty()) || !checked.insert(p.component).second) continue;
        WireContext ctx(p.file, assets_);
        ctx.set_roots(&b.roots, p.prefab_root);
        ctx.set_location(p.component->game_object().path(), p.component, nullptr);
        try {
            // Runs before the type's own check, which may want to reach those children by index.
            check_child_needs(*p.component, *info, ctx);
            if (info->validate) info->validate(*p.component, ctx);
        } catch (const WireError& e) {
            throw SceneError(e.what());
        }
    }
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::build_scene(const std::string& file) {
    const nlohmann::json* doc;
    try {
        // Held as a pointer because the queue refers into this cached document until wiring ends.
        doc = &assets_.json(file);
    } catch (const AssetError& e) {
        throw SceneError(e.what());
    }
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
        throw SceneError(file + ": a scene file needs an \"objects\" list");
    // Only "objects" is allowed, so a misspelt or misplaced key at the top is reported too.
    for (auto& [key, v] : doc->items())
        if (key != "objects") throw SceneError(file + ": unknown top-level key '" + key + "' (expected objects)");

    Build b;
    std::vector<std::unique_ptr<GameObject>> roots;
    // An earlier build that threw may have left the counter above 0.
    nesting_ = 0;
    for (auto& def : (*doc)["objects"]) make_object(def, b, file, nullptr, false, nullptr, roots, 0);
    try {
        // Some failures in wire_all(), such as an unknown field, are raised outside its own try
        // blocks and become SceneError here.
        wire_all(b);
    } catch (const WireError& e) {
        throw SceneError(e.what());
    }
    return roots;
}

// Builds one prefab on its own, outside a scene. The caller owns the returned tree, whose
// components are wired but not yet woken.
std::unique_ptr<GameObject> SceneLoader::build_prefab(const std::string& file) {
    const nlohmann::json* doc;
    try {
        doc = &assets_.json(file);
    } catch (const AssetError& e) {
        throw SceneError(e.what());
    }
    if (!doc->is_object() || !doc->contains("root")) throw SceneError(file + ": a prefab file needs a \"root\" object");
    Build b;
    std::vector<std::unique_ptr<GameObject>> roots;
    nesting_ = 0;
    // Starts at depth 1 because this file is itself the first prefab level; in build_scene() the
    // step from scene to prefab adds it.
    make_object((*doc)["root"], b, file, nullptr, true, nullptr, roots, 1);
    try {
        wire_all(b);
    } catch (const WireError& e) {
        throw SceneError(e.what());
    }
    // With no parent, make_object() adds exactly one root, even if that root is itself a prefab
    // instance; everything else hangs below it.
    return std::move(roots.front());
}

SceneCatalog::SceneCatalog(const Assets& assets) {
    std::filesystem::path dir = assets.root() / "scenes";
    std::error_code ec;
    // With `ec`, a missing folder gives an empty catalogue instead of an exception. Subfolders are
    // not searched.
    for (auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names_.push_back(entry.path().stem().string());
    // Directory order is not defined. Sorting also settles which name wins when two differ only in
    // case: "Level1" comes before "level1".
    std::sort(names_.begin(), names_.end());
}

// Returns the spelling of the file on disk, which a case-sensitive file system needs, or nothing
// if no name matches.
std::optional<std::string> SceneCatalog::canonical_name(std::string_view name) const {
    std::string want = lower(name);
    for (auto& n : names_)
        if (lower(n) == want) return n;
    return std::nullopt;
}

// Gives the path build_scene() takes: with a file Level17.json in the folder, "LEVEL17" becomes
// "scenes/Level17.json".
std::optional<std::string> SceneCatalog::find(std::string_view name) const {
    auto n = canonical_name(name);
    if (!n) return std::nullopt;
    return "scenes/" + *n + ".json";
}

}  // namespace engine
