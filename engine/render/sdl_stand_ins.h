// Stand-in pictures for a frame that is all but hidden. A scene opens under a curtain (the
// start screen's first visit, the fade after a scene change): a plain rectangle over the
// whole screen that starts opaque and fades. While it lets through at most a twentieth of
// what is beneath, a sprite drawn for the first time is drawn from a picture a quarter its
// size (a sixteenth of the pixels to rasterise) and its exact picture is made in the
// background; a frame no longer that covered waits for the exact picture, as any first
// picture is waited for. So a scene's first frame shows sooner, and every frame after the
// curtain thins shows exactly what it would have. The sprite cache's side is
// SpriteCache::set_stand_ins (sdl_sprite_cache.h); only with background sizes on (the game's
// window), never in tests, screenshots or contact sheets that compare pixels.
#pragma once

#include "engine/core/math.h"

namespace engine::sdl {

class DrawList;

// The least opacity of a curtain that lets stand-ins be drawn beneath it.
constexpr float kStandInCover = 0.95f;

// Whether the topmost draw of `list` on a screen of `screen` pixels is a plain, unturned
// rectangle over all of it, at least kStandInCover opaque (draws that show nothing are passed
// over; anything else shown above it: not covered).
bool covered(const DrawList& list, Vec2 screen);

}  // namespace engine::sdl
