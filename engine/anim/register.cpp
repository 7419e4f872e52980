/*
 * Lets scene data describe an Animator and lets Assets load controllers and clips. Both loaders
 * hold the same AnimationLibrary through a shared_ptr, so a clip asked for directly and one
 * reached through a controller come from one library, which in turn fetches its sprites from the
 * Assets it serves.
 */
#include "engine/anim/register.h"

#include <memory>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/io/assets.h"
#include "engine/io/describe.h"
#include "engine/io/wire.h"

namespace engine {

template <>
struct Wire<std::optional<AnimUpdateMode>> {
    static void decode(std::optional<AnimUpdateMode>& out, const nlohmann::json& v, WireContext& ctx) {
        // Cleared first, so null and a rejected value both leave the override empty instead of
        // keeping an earlier one.
        out.reset();
        if (v.is_null()) return;
        if (v.is_string() && v.get<std::string>() == "game")
            out = AnimUpdateMode::Game;
        else if (v.is_string() && v.get<std::string>() == "real")
            out = AnimUpdateMode::Real;
        else
            ctx.fail(std::string("expected \"game\", \"real\" or null, got ") +
                     (v.is_string() ? "'" + v.get<std::string>() + "'" : std::string(json_kind(v))));
    }
};

void register_anim_types() {
    describe<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("update_mode", &Animator::update_mode_override)
        .add();
}

void add_anim_loaders(Assets& assets) {
    // The loaders live inside `assets`, so the pointer back to it cannot outlive it.
    Assets* owner = &assets;
    // Kept alive by the copies the two lambdas capture; a second call would build a separate
    // library.
    auto library = std::make_shared<AnimationLibrary>(
        assets.root(), [owner](const std::string& rel) -> SpriteRef { return owner->load<Sprite>(rel); });
    assets.add_loader<AnimatorController>([library](const std::string& rel, Assets&) {
        try {
            return library->controller(rel);
        } catch (const AnimationError& e) {
            // The text is kept and only the type changes, so code loading through Assets meets
            // AssetError.
            throw AssetError(e.what());
        }
    });
    assets.add_loader<AnimationClip>([library](const std::string& rel, Assets&) {
        try {
            return library->clip(rel);
        } catch (const AnimationError& e) {
            throw AssetError(e.what());
        }
    });
}

}  // namespace engine
