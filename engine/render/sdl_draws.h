// A frame's draws: the draw list's items (sdl_draw_list.h) turned into Blits (sdl_blit.h)
// with their pictures from the caches. Here sizes, pivots, mirroring, turning and tints are
// worked out, text is placed in its box and particles become triangles; nothing is sent to
// SDL yet (sdl_blitter.h does that).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_blit.h"

namespace engine {
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace engine::sdl {

class DrawList;
class SpriteCache;
class TextCache;
struct Space;

class Draws {
public:
    // `white`: a white pixel, for rectangles that are turned or mirrored (may be null).
    Draws(SpriteCache& sprites, TextCache& texts, SDL_Texture* white) : sprites_(sprites), texts_(texts), white_(white) {}

    // Whether a sprite zoomed far past the screen is drawn from the part that shows (on
    // unless comparing with drawing it whole).
    void set_parts(bool on) { parts_ = on; }

    // This frame's draws for `list` on a screen of `screen` pixels, bottom first.
    void build(const DrawList& list, Vec2 screen);

    const std::vector<Blit>& blits() const { return blits_; }
    // The particle systems' triangles, which their Blits index into.
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // How each text drawn this frame sits in its box, in screen pixels.
    const std::vector<TextFit>& text_fits() const { return fits_; }

private:
    struct Picture;
    void add_sprite(const SpriteRenderer& s, const Space& space);
    bool add_sprite_part(const SpriteRenderer& s, Vec2 at, float w, float h, Vec2 scale);
    void add_image(const Image& image, const Space& space);
    void add_text(const Text& text, const Space& space);
    void add_particles(const ParticleSystem& ps, const Space& space);
    void add(const Picture& picture, Vec2 at, float w, float h, Vec2 pivot, float degrees, bool mirror_x, bool mirror_y,
             Color tint);
    bool on_screen(Vec2 at, float w, float h) const;

    SpriteCache& sprites_;
    TextCache& texts_;
    SDL_Texture* white_;
    Vec2 screen_;
    bool parts_ = true;
    std::vector<Blit> blits_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<TextFit> fits_;
};

}  // namespace engine::sdl
