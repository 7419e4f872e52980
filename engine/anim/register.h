// Scene wiring for the animation module.
//   register_anim_types(): describes Animator for the type registry: type "Animator", fields
//     "controller" (an asset path of a controller file, or null) and "update_mode" ("game",
//     "real", or null for the controller's own).
//   add_anim_loaders(assets): lets `assets` load AnimatorController and AnimationClip files
//     (through one AnimationLibrary whose sprites come from assets' own sprite loader); call it
//     once on the Assets that scenes are built with.
#pragma once

namespace engine {

class Assets;

void register_anim_types();
void add_anim_loaders(Assets& assets);

}  // namespace engine
