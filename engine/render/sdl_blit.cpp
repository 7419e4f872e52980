/*
 * Compares two draws field by field, with no tolerance, which is how the backdrop tells a still
 * draw from a changed one.
 */
#include "engine/render/sdl_blit.h"

namespace engine::sdl {

bool same_pixels(const Blit& a, const Blit& b) {
    // Particles never match, even themselves, so their count of still frames never grows.
    if (a.particles || b.particles) return false;
    // Textures compare by address only; Backdrop::released covers an address used again.
    return a.texture == b.texture && a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
           a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.degrees == b.degrees && a.flip == b.flip &&
           a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a && a.shown.x == b.shown.x &&
           a.shown.y == b.shown.y && a.shown.w == b.shown.w && a.shown.h == b.shown.h && a.texture_w == b.texture_w &&
           a.texture_h == b.texture_h;
}

}  // namespace engine::sdl
