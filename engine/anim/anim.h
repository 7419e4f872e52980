// engine/anim: animation as data. What it offers:
//   AnimatorController, AnimState, AnimTransition, AnimParameter  (controller.h) — the graph
//   AnimationClip, ClipTrack, ClipEvent                            (clip.h)       — keys and events
//   AnimationLibrary, AnimationError                               (library.h)    — loading, caching, errors
//   Animator                                                       (animator.h)   — the component
//   register_anim_types, add_anim_loaders                          (register.h)   — scene wiring
// File formats: assets/animations/README.md. Playback rules: engine/anim/README.md.
#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/anim/library.h"
#include "engine/anim/register.h"
