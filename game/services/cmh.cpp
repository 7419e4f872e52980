#include "game/services/cmh.h"

#include <fmt/format.h>

#include "engine/io/describe.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace game {

std::string cmh::shot_path(const std::string& folder, long frame) { return fmt::format("{0}/{1:04} shot.png", folder, frame); }

void cmh::start() { runtime().platform().create_directories(folder); }

void cmh::update() {
    engine::Runtime& rt = runtime();
    if (!rt.input().key_down(engine::Key::Space)) return;
    std::string path = shot_path(folder, rt.clock().frame_count());
    if (engine::Renderer* renderer = rt.renderer()) renderer->capture_png(path, rt.screen_size());
    rt.trace().emit("screenshot", {{"path", path}});
}

void cmh::describe_type() { engine::describe<cmh>("cmh").field("folder", &cmh::folder).add(); }

}  // namespace game
