// AnimationLibrary: loads controller and clip files (JSON under the assets folder; the
// formats are in assets/animations/README.md), validates them completely and caches them, so
// every animator using a file shares one immutable copy. Paths given to it and written inside
// the files are relative to the assets folder.
//
// Every fault is an AnimationError naming the file, the JSON path of the bad value and what
// was expected:
//   assets/animations/level17/s2.json: states.Hop.clip: file not found 'animations/x.json'
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"

namespace engine {

class AnimationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnimationLibrary {
public:
    // `sprite_loader` turns a sprite key's path into a sprite; it may throw (its message is
    // passed on with the file and key). Without one a sprite carries just its path.
    explicit AnimationLibrary(std::filesystem::path assets_root,
                              std::function<SpriteRef(const std::string&)> sprite_loader = {});

    // Loads (once) and returns the controller at `rel_path`, with all of its clips.
    std::shared_ptr<const AnimatorController> controller(const std::string& rel_path);
    // Loads (once) and returns the clip at `rel_path`.
    std::shared_ptr<const AnimationClip> clip(const std::string& rel_path);

    const std::filesystem::path& assets_root() const { return root_; }
    // How the file appears in messages: the assets root joined with the relative path.
    std::string label(const std::string& rel_path) const;
    // Whether a relative path is safe and names an existing file.
    bool exists(const std::string& rel_path) const;

private:
    std::filesystem::path root_;
    std::function<SpriteRef(const std::string&)> sprite_loader_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

}  // namespace engine
