// The file parsers behind AnimationLibrary. Internal to engine/anim.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/json_reader.h"
#include "engine/anim/library.h"

namespace engine::anim_detail {

using SpriteLoader = std::function<SpriteRef(const std::string&)>;

std::string fmt_seconds(double seconds);

std::shared_ptr<AnimationClip> parse_clip(const json& doc, const std::string& rel, const JsonReader& reader,
                                          const SpriteLoader& sprite_loader);
// Loads the clips the states name through `library` (so they are shared and cached).
std::shared_ptr<AnimatorController> parse_controller(const json& doc, const std::string& rel,
                                                     const JsonReader& reader, AnimationLibrary& library);

}  // namespace engine::anim_detail
