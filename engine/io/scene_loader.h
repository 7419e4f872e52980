// Scene and prefab files: JSON trees of objects, their components and field values, built
// into GameObjects, wired and validated before anything runs. Any fault (unknown type or
// field, a reference to nothing, a value of the wrong kind, an ambiguous path) stops the
// build with one SceneError naming the file, the object path and the field; nothing of the
// half-built tree survives. The format is described in engine/io/README.md.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/io/assets.h"

namespace engine {

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneLoader {
public:
    explicit SceneLoader(Assets& assets) : assets_(assets) {}

    // Builds every root object of a scene file (path relative to the assets folder).
    std::vector<std::unique_ptr<GameObject>> build_scene(const std::string& file);
    // Builds one prefab file's root object, with refs inside it resolved against it.
    std::unique_ptr<GameObject> build_prefab(const std::string& file);

private:
    struct Pending;
    struct Build;
    GameObject& make_object(const nlohmann::json& def, Build& b, const std::string& file, GameObject* prefab_root,
                            bool is_prefab_root, GameObject* parent, std::vector<std::unique_ptr<GameObject>>& roots,
                            int depth);
    void add_override_components(GameObject& target, const nlohmann::json& adds, Build& b, const std::string& file,
                                 const std::string& at, GameObject* context_root);
    void apply_overrides(GameObject& instance, const nlohmann::json& overrides, Build& b, const std::string& file,
                         GameObject* context_root);
    void apply_transform(GameObject& o, const nlohmann::json& def, const std::string& file);
    void wire_all(Build& b);

    Assets& assets_;
    int nesting_ = 0;  // objects inside objects on the way down the tree being built
};

// The scenes the game can load: every assets/scenes/*.json, named by file stem and found
// without regard to case ("level17" finds Level17.json).
class SceneCatalog {
public:
    explicit SceneCatalog(const Assets& assets);
    // The asset path of the scene named `name`, if there is one.
    std::optional<std::string> find(std::string_view name) const;
    // The scene's own name as its file spells it.
    std::optional<std::string> canonical_name(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

}  // namespace engine
