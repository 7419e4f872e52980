// Stretched pictures for SDL's software renderer, only where they show. SDL stretches a
// blended or tinted picture into a freshly allocated copy of its whole drawn size, then
// blends that; mid-zoom a backdrop a screen or more across costs tens of megabytes
// allocated, cleared and stretched every frame, and a mirrored one is stretched whole before
// it is mirrored. Here the same pixels (SDL's bilinear arithmetic, as its SSE2 path does
// it) are worked out only for the part on the screen, a strip at a time into a kept strip
// the screen's width, which SDL then copies unstretched with the draw's tint and blending.
// A large part is stretched by a few helper threads, strips ahead of the one SDL copies, so
// the main thread mostly blends; each strip's bytes are the same whoever stretches it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/sdl_crew.h"

namespace engine::sdl {

// The rectangle `part` of `src` (src_w × src_h pixels of 32 bits, `src_pitch` bytes a row)
// stretched to dst_w × dst_h as SDL_SoftStretchLinear stretches it, mirrored after the
// stretch by `flip_x` / `flip_y` (`part` is in the mirrored picture), written from `out`'s
// top-left corner. The bytes are interpolated as they are, so any 32-bit layout works.
// False (nothing written) for what SDL would not stretch: a side under 2 pixels or past 65535.
bool stretch_part(const void* src, int src_w, int src_h, int src_pitch, int dst_w, int dst_h, SDL_Rect part, bool flip_x,
                  bool flip_y, void* out, int out_pitch);

// Draws stretched and mirror-only pictures through stretch_part on a software renderer.
class Stretcher {
public:
    // `crew` (if any) stretches strips ahead in draws of at least `shared_from` pixels on the screen.
    static constexpr int kSharedFrom = 256 * 1024;
    explicit Stretcher(SDL_Renderer* renderer, Crew* crew = nullptr, int shared_from = kSharedFrom)
        : renderer_(renderer), crew_(crew), shared_from_(shared_from) {}
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Copies `src` (the whole of `texture`, or the rectangle `src_rect` of it) into `dst` on
    // the current target, stretched and mirrored by `flip` (SDL_RendererFlip), with the
    // texture's own tint and blending, exactly as SDL_RenderCopyF(texture, src_rect, dst)
    // would when unmirrored and as a mirrored copy stretched to dst's whole pixels when
    // mirrored; cut to a target of `screen` pixels. False when it cannot (a texture it
    // cannot read, a viewport not at the corner): the caller draws it as before.
    bool copy(SDL_Texture* texture, const SDL_Rect* src_rect, const SDL_FRect& dst, int flip, SDL_Point screen);

private:
    // Kept strips of one format, each at least w × h.
    struct Strips {
        std::vector<SDL_Texture*> textures;
        int w = 0, h = 0;
    };
    SDL_Texture* strip(Uint32 format, size_t i, int w, int h);
    // A strip's columns, by what copying them takes.
    struct Run {
        int x0, x1;
        enum Kind { Opaque, Clear, Blended } kind;
    };
    // One strip of a draw: its rows of the drawn part and where they are written.
    struct Job {
        SDL_Rect rows{};
        void* out = nullptr;
        int out_pitch = 0;
        void* blend_out = nullptr;  // the see-through strip, for an untinted see-through picture
        int blend_pitch = 0;
        std::vector<Run> runs;
    };
    static void sort_columns(Job& j);

    SDL_Renderer* renderer_;
    Strips argb_;  // for see-through pictures
    Strips rgb_;   // and for opaque ones
    Crew* crew_;
    std::vector<Job> jobs_;
    int shared_from_;
};

}  // namespace engine::sdl
