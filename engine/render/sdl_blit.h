// Blit: one draw of a frame as the SDL renderer hands it to SDL, worked out from the World
// by sdl_draws.h, kept or not by sdl_backdrop.h, sent by sdl_blitter.h.
#pragma once

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {

// One draw as the renderer sends it to SDL: a texture (null: a plain rectangle) into `dst`,
// turned `degrees` clockwise about `centre`, mirrored by `flip`, tinted by `tint`; or a
// particle system's triangles (never kept in the backdrop: they move every frame).
struct Blit {
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    bool opaque = false;  // the texture has no see-through pixel
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double degrees = 0;
    int flip = SDL_FLIP_NONE;
    SDL_Color tint{255, 255, 255, 255};
    // w > 0: the texture holds only this rectangle of its picture, which is texture_w ×
    // texture_h and lands whole at `dst`, stretched (a cut sprite picture drawn at another size
    // than its own, sdl_sprite_cache.h): only what the part makes shows.
    SDL_Rect shown{};
    bool particles = false;
    int first_vertex = 0, vertices = 0, first_index = 0, indices = 0;
};

// Whether two draws put the same pixels in the same place.
bool same_pixels(const Blit& a, const Blit& b);

// A colour channel of 0..1 as a byte.
inline Uint8 to_byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace engine::sdl
