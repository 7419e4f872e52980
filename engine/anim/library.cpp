/*
 * Loads clips and controllers by relative path and keeps one shared copy of each. A request is
 * normalised to a key and looked up; on a miss the JSON is read, parsed and stored. Parsing a
 * controller calls back into clip(), so one request can fill both caches. Errors are thrown before
 * the store, so a failed file is read again on the next request. The caches have no lock, so calls
 * on one library must not overlap between threads.
 */
#include "engine/anim/library.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/anim/loaders.h"
#include "engine/io/json_file.h"

namespace engine {

namespace anim_detail {
std::string fmt_seconds(double seconds) { return fmt::format("{:g}", seconds); }
}  // namespace anim_detail

namespace {

using anim_detail::json;

// Refuses paths that could leave the assets folder, as the rest of the engine does.
bool safe_relative(const std::string& rel) {
    if (rel.empty()) return false;
    std::filesystem::path p(rel);
    if (p.is_absolute()) return false;
    // Normalising first resolves inner steps: "a/../b" becomes "b" and passes, while "a/../../b"
    // becomes "../b" and is refused.
    for (auto& part : p.lexically_normal())
        if (part == "..") return false;
    return true;
}

// Different spellings share one entry: "a/./b.json" and "a/b.json" both give "a/b.json".
std::string cache_key(const std::string& rel) { return std::filesystem::path(rel).lexically_normal().generic_string(); }

}  // namespace

int AnimatorController::find_parameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::find_state(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationLibrary::AnimationLibrary(std::filesystem::path assets_root,
                                   std::function<SpriteRef(const std::string&)> sprite_loader)
    : root_(std::move(assets_root)), sprite_loader_(std::move(sprite_loader)) {}

std::string AnimationLibrary::label(const std::string& rel_path) const {
    return (root_ / rel_path).lexically_normal().generic_string();
}

bool AnimationLibrary::exists(const std::string& rel_path) const {
    std::error_code ec;  // a name too long for the file system is simply not there
    return safe_relative(rel_path) && std::filesystem::is_regular_file(root_ / rel_path, ec);
}

namespace {

json read_json(const AnimationLibrary& lib, const std::string& rel) {
    std::string file = lib.label(rel);
    if (!safe_relative(rel))
        throw AnimationError((rel.empty() ? std::string("(empty path)") : rel) +
                             ": an animation path must be relative to the assets folder and stay inside it");
    try {
        return read_json_file(lib.assets_root() / rel, file);
    } catch (const JsonFileError& e) {
        // Converted because parse_controller catches only AnimationError when it loads a clip;
        // another type would miss the state's path.
        throw AnimationError(e.what());
    }
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& rel_path) {
    std::string key = cache_key(rel_path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    json doc = read_json(*this, rel_path);
    anim_detail::JsonReader reader(label(rel_path));
    std::shared_ptr<const AnimationClip> clip = anim_detail::parse_clip(doc, key, reader, sprite_loader_);
    clips_[key] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(const std::string& rel_path) {
    std::string key = cache_key(rel_path);
    if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
    json doc = read_json(*this, rel_path);
    anim_detail::JsonReader reader(label(rel_path));
    // Passes the library itself so that the states' clips come from the same cache.
    std::shared_ptr<const AnimatorController> c = anim_detail::parse_controller(doc, key, reader, *this);
    controllers_[key] = c;
    return c;
}

}  // namespace engine
