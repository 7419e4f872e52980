/*
 * Settles the picture folder once in start() and checks the space key in update(). resolved_ links
 * the two: it is filled only when the folder is acceptable and could be made, and while it is
 * empty the key does nothing.
 */
#include "game/services/cmh.h"

#include <iostream>

#include <fmt/format.h>

#include "engine/io/describe.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace game {

// Frame 57 gives "0057 shot.png" and frame 12345 gives "12345 shot.png": the width is a minimum,
// so longer counts are not cut.
std::string cmh::shot_path(const std::string& folder, long frame) { return fmt::format("{0}/{1:04} shot.png", folder, frame); }

std::optional<std::filesystem::path> cmh::shot_folder(const std::filesystem::path& data_dir, const std::string& folder) {
    std::filesystem::path p(folder);
    if (folder.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
    // Normalising first resolves inner steps: "a/../b" becomes "b" and is accepted, while
    // "a/../../b" becomes "../b" and is refused.
    for (const auto& part : p.lexically_normal())
        if (part == "..") return std::nullopt;
    return data_dir / p.lexically_normal();
}

void cmh::start() {
    engine::Runtime& rt = runtime();
    // A scene field names the folder: it may not make the game create folders or write
    // pictures anywhere but inside the player's data folder.
    auto where = shot_folder(rt.data_dir(), folder);
    if (!where) {
        std::cerr << "SCREENSHOT: " << describe() << ": field 'folder' is '" << folder
                  << "', which leaves the data folder; the space key saves no pictures\n";
        return;
    }
    // If the folder cannot be made, resolved_ stays empty and update() ignores the key.
    if (rt.platform().create_directories(*where)) resolved_ = where->string();
}

void cmh::update() {
    engine::Runtime& rt = runtime();
    if (!rt.input().key_down(engine::Key::Space) || resolved_.empty()) return;
    std::string path = shot_path(resolved_, rt.clock().frame_count());
    engine::Renderer* renderer = rt.renderer();
    // A missing renderer is traced as a failed screenshot, just like a failed capture.
    if (renderer && renderer->capture_png(path, rt.screen_size()))
        rt.trace().emit("screenshot", {{"path", path}});
    else
        rt.trace().emit("screenshot_failed", {{"path", path}});
}

void cmh::describe_type() { engine::describe<cmh>("cmh").field("folder", &cmh::folder).add(); }

}  // namespace game
