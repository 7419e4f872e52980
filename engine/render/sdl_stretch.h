// Stretched pictures for SDL's software renderer, only where they show. SDL stretches a
// blended or tinted picture into a freshly allocated copy of its whole drawn size, then
// blends that; mid-zoom a backdrop a screen or more across costs tens of megabytes
// allocated, cleared and stretched every frame, and a mirrored one is stretched whole before
// it is mirrored. Here the same pixels (SDL's bilinear arithmetic, as its SSE2 path does
// it) are worked out only for the part on the screen, a strip at a time into a kept strip
// the screen's width, which SDL then copies unstretched with the draw's tint and blending;
// an untinted see-through picture's opaque columns are copied without blending.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// The rectangle `part` of `src` (src_w × src_h pixels of 32 bits, `src_pitch` bytes a row)
// stretched to dst_w × dst_h as SDL_SoftStretchLinear stretches it, mirrored after the
// stretch by `flip_x` / `flip_y` (`part` is in the mirrored picture), written from `out`'s
// top-left corner. The bytes are interpolated as they are, so any 32-bit layout works.
// False (nothing written) for what SDL would not stretch: a side under 2 pixels or past 65535.
bool stretch_part(const void* src, int src_w, int src_h, int src_pitch, int dst_w, int dst_h, SDL_Rect part, bool flip_x,
                  bool flip_y, void* out, int out_pitch);

// The ways stretch_part can do its arithmetic, all giving the same bytes: the fastest this
// processor has is taken (AVX2 where there is one, chosen at run time); tests compare them.
enum class StretchPath { Plain, Sse2, Avx2 };
std::vector<StretchPath> stretch_paths();  // those this build and processor can take
StretchPath stretch_path();
void use_stretch_path(StretchPath path);  // one not in stretch_paths() is ignored

// SDL's blend of a tinted see-through picture onto a frame without alpha, `n` pixels of a
// row: `src` (ARGB8888) tinted by `tint` (colour and alpha) over `frame` (RGB888), in place,
// with SDL's arithmetic (each product divided by 255, as its software blitter does it), the
// frame's unused top byte cleared as SDL leaves it.
void blend_tinted(const Uint32* src, Uint32* frame, int n, SDL_Color tint);
// SDL's blend of an untinted see-through picture (ARGB8888) onto a frame without alpha, with
// the arithmetic of its MMX blitter: a clear pixel leaves the frame, an opaque one replaces
// it, the rest (c × alpha >> 8) + (under × (255 − alpha) >> 8) for each channel; `src[i]` over
// `under[i]` is written to `out[i]` (which may be `src` or `under`).
void blend_untinted(const Uint32* src, const Uint32* under, Uint32* out, int n);

// Which blocks of a picture have no pixel showing, or only opaque pixels: a picture's
// blocks are looked at as they are first asked about, and kept while the picture lives.
class Opacity {
public:
    enum Kind : Uint8 { Unknown, Mixed, Clear, Opaque };
    // What the pixels x0..x1 × y0..y1 (past the end; cut to the picture) of `texture` are,
    // its pixels (w × h, `pitch` bytes a row, 32 bits with alpha on top) locked at `pixels`.
    Kind of(SDL_Texture* texture, const Uint8* pixels, int pitch, int w, int h, int x0, int y0, int x1, int y1);
    // What was learnt of these textures goes (of every one when `everything`).
    void forget(const std::vector<SDL_Texture*>& released, bool everything);

private:
    static constexpr int kBlock = 16;
    struct Map {
        int w = 0, h = 0, cols = 0, rows = 0;
        std::vector<Kind> blocks;
    };
    std::unordered_map<SDL_Texture*, Map> maps_;
    SDL_Texture* last_ = nullptr;  // the one asked about last, most often asked again
    Map* last_map_ = nullptr;
};

// The parts of a frame that later draws of the same batch cover with opaque pixels, on a grid
// of `cell`-pixel squares: what a draw would put there is hidden.
struct Covered {
    const std::uint64_t* bits = nullptr;  // a row of `cols` cells after another
    int cols = 0, rows = 0, cell = 16;
    // Whether every cell the rectangle touches is covered.
    bool all(int x0, int y0, int x1, int y1) const;
};

// The rectangle of a dst_w × dst_h stretch of a src_w × src_h picture (mirrored as stretch_part
// mirrors) whose pixels read only source pixels inside `inside`. Of a picture clear outside
// `inside` and along each of its edges that is not the picture's own, that is where anything
// shows: every other pixel reads only clear ones. Empty (w = 0) when there is none.
SDL_Rect stretch_reads_inside(int src_w, int src_h, int dst_w, int dst_h, SDL_Rect inside, bool flip_x, bool flip_y);

// A texture that holds only the rectangle `shown` of a picture whole_w × whole_h, clear
// beyond it and along its cut edges (a cut sprite picture, sdl_sprite_cache.h).
struct Window {
    int whole_w = 0, whole_h = 0;
    SDL_Rect shown{};
};

// Draws stretched and mirror-only pictures through stretch_part on a software renderer.
class Stretcher {
public:
    explicit Stretcher(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    // Copies `src` (the whole of `texture`, or the rectangle `src_rect` of it) into `dst` on
    // the current target, stretched and mirrored by `flip` (SDL_RendererFlip), with the
    // texture's own tint and blending, exactly as SDL_RenderCopyF(texture, src_rect, dst)
    // would when unmirrored and as a mirrored copy stretched to dst's whole pixels when
    // mirrored; cut to a target of `screen` pixels. False when it cannot (a texture it
    // cannot read, a viewport not at the corner): the caller draws it as before.
    // A tinted see-through one at its own size is blended here too (on a frame without alpha).
    // `covered`: what later draws hide, left out. `kept`: the texture is a cache's, listed when
    // released (what is learnt of its pixels is kept while it lives). With `window`, the
    // texture holds only that part of the picture: `src_rect` and what is stretched are the
    // whole picture's, and only what reads the part is worked out and drawn (the rest shows
    // nothing), the same pixels as from the whole.
    bool copy(SDL_Texture* texture, const SDL_Rect* src_rect, const SDL_FRect& dst, int flip, SDL_Point screen,
              const Covered* covered = nullptr, bool kept = true, const Window* window = nullptr);
    Opacity& opacity() { return opacity_; }

private:
    // A kept strip of one format, grown as needed.
    struct Strip {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    SDL_Texture* strip(Uint32 format, int w, int h);
    bool frame_is_rgb() const;
    bool blend_as_is(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& part, SDL_Point at, SDL_Color tint,
                     const Covered* covered, bool kept);
    // A strip's columns, by what copying them takes.
    struct Run {
        int x0, x1;
        enum Kind { Opaque, Clear, Blended } kind;
    };
    // A strip's tiles of 32 columns, as far as known before it is stretched.
    enum class Tile : Uint8 { Unknown, Opaque, Skipped };
    // A strip of a draw: its rows of the drawn part and where they are written.
    struct Job {
        SDL_Rect rows{};
        void* out = nullptr;
        int out_pitch = 0;
        void* blend_out = nullptr;  // the see-through strip, for an untinted see-through picture
        int blend_pitch = 0;
        std::vector<Run> runs;
        std::vector<Tile> tiles;
    };
    static void sort_columns(Job& j, bool copy_blended);

    SDL_Renderer* renderer_;
    Strip argb_;  // for see-through pictures
    Strip rgb_;   // for opaque ones, and the opaque columns of see-through ones
    Job job_;
    Opacity opacity_;
};

}  // namespace engine::sdl
