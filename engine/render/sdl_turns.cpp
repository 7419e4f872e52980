#include "engine/render/sdl_turns.h"

#include "engine/render/sdl_stretch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {
// A turned picture not drawn for this many frames goes; while those not drawn in the last
// frame weigh more than the budget together, they go at once (a turned picture is remade
// quickly, unlike a rasterised one, and one drawn every frame always stays).
constexpr unsigned kKeepFrames = 60;
constexpr size_t kIdleBudgetBytes = 4u << 20;

size_t bytes_of(const SDL_Rect& box) { return static_cast<size_t>(box.w) * static_cast<size_t>(box.h) * 4; }

// What of a turned picture at `box` (relative to the unturned one at `at`) shows on a screen
// of `screen` pixels, relative to the box; empty when nothing does.
SDL_Rect shown_part(const SDL_Rect& at, const SDL_Rect& box, SDL_Point screen) {
    const int bx = at.x + box.x, by = at.y + box.y;
    const int x0 = std::max(0, -bx), y0 = std::max(0, -by);
    const int x1 = std::min(box.w, screen.x - bx), y1 = std::min(box.h, screen.y - by);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// What of it is made: the whole when it is no larger than the screen, else what shows with a
// margin of an eighth of the screen each way, on a grid, so that a pan keeps it a while (a
// pixel when nothing shows: it is drawn nowhere).
constexpr int kGrid = 64;
SDL_Rect made_part(const SDL_Rect& at, const SDL_Rect& box, SDL_Point screen) {
    if (screen.x <= 0 || screen.y <= 0 || static_cast<long long>(box.w) * box.h <= static_cast<long long>(screen.x) * screen.y)
        return {0, 0, box.w, box.h};
    const SDL_Rect s = shown_part(at, box, screen);
    if (s.w <= 0 || s.h <= 0) return {0, 0, 1, 1};
    const int mx = screen.x / 8, my = screen.y / 8;
    const int x0 = std::max(0, (s.x - mx) / kGrid * kGrid), y0 = std::max(0, (s.y - my) / kGrid * kGrid);
    const int x1 = std::min(box.w, (s.x + s.w + mx + kGrid - 1) / kGrid * kGrid);
    const int y1 = std::min(box.h, (s.y + s.h + my + kGrid - 1) / kGrid * kGrid);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool holds(const SDL_Rect& part, const SDL_Rect& shown) {
    return shown.w <= 0 || shown.h <= 0 ||
           (part.x <= shown.x && part.y <= shown.y && part.x + part.w >= shown.x + shown.w && part.y + part.h >= shown.y + shown.h);
}

struct Rgba {
    Uint8 c[4];
};

inline Rgba pixel_at(const Uint8* row, int x, bool opaque_src, const Uint8* modulate) {
    Uint32 p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    if (opaque_src) p |= 0xFF000000u;
    Rgba out;
    std::memcpy(out.c, &p, 4);
    if (modulate)  // as SDL's copy blit modulates: c * m / 255, truncated
        for (int i = 0; i < 4; ++i) out.c[i] = static_cast<Uint8>(out.c[i] * modulate[i] / 255);
    return out;
}

// One smoothed pixel: the four source pixels around the sample (already mirrored into
// place), `ex`, `ey` its sixteen-bit fractions. SDL's arithmetic per channel: across each row
// t = ((c1 - c0) * e >> 16) + c0 (an arithmetic shift), then down between the two rows.
#if defined(__SSE2__)
// The same arithmetic four channels at once, two rows side by side: (c1 - c0) * e is one
// multiply-add of 16-bit halves, d * (e & 255) + 16d * (16 * (e >> 8)), exact in 32 bits.
inline __m128i fractions(int e) { return _mm_set1_epi32((e & 0xff) | ((e >> 8) << 4) << 16); }

// `left`: the left pixels of the top and bottom rows, a channel a 16-bit lane; `right` beside them.
inline Uint32 blend_columns(__m128i left, __m128i right, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_sub_epi16(right, left);  // top row's four channels, then the bottom row's
    const __m128i d16 = _mm_slli_epi16(d, 4);
    const __m128i fx = fractions(ex);
    const __m128i top = _mm_add_epi32(_mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(d, d16), fx), 16), _mm_unpacklo_epi16(left, zero));
    const __m128i bottom = _mm_add_epi32(_mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(d, d16), fx), 16), _mm_unpackhi_epi16(left, zero));
    const __m128i down = _mm_packs_epi32(_mm_sub_epi32(bottom, top), zero);
    const __m128i o = _mm_add_epi32(_mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(down, _mm_slli_epi16(down, 4)), fractions(ey)), 16), top);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(o, zero), zero)));
}

inline Uint32 blend4(Uint32 c00, Uint32 c01, Uint32 c10, Uint32 c11, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c00)), _mm_cvtsi32_si128(static_cast<int>(c10))), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(c01)), _mm_cvtsi32_si128(static_cast<int>(c11))), zero);
    return blend_columns(left, right, ex, ey);
}

// The same from the two rows' pixel pairs as they lie in memory, mirrored here: two loads
// instead of four (an untinted picture, nearly every one).
template <bool FlipX, bool FlipY, bool OpaqueSrc>
inline Uint32 blend_pairs(const Uint8* p0, const Uint8* p1, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1));
    if constexpr (OpaqueSrc) {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        a = _mm_or_si128(a, alpha);
        b = _mm_or_si128(b, alpha);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(a, b), zero)) == 0xffff) {
        return 0;  // all four clear (most of a turned character's corners): blends to clear
    }
    if constexpr (FlipY) std::swap(a, b);
    const __m128i top = _mm_unpacklo_epi8(a, zero), bottom = _mm_unpacklo_epi8(b, zero);
    __m128i left = _mm_unpacklo_epi64(top, bottom), right = _mm_unpackhi_epi64(top, bottom);
    if constexpr (FlipX) std::swap(left, right);
    return blend_columns(left, right, ex, ey);
}
#else
inline Uint32 blend4(Uint32 c00, Uint32 c01, Uint32 c10, Uint32 c11, int ex, int ey) {
    Uint32 out = 0;
    for (int i = 0; i < 32; i += 8) {
        int a = (c00 >> i) & 0xff, b = (c01 >> i) & 0xff, c = (c10 >> i) & 0xff, d = (c11 >> i) & 0xff;
        int t1 = (((b - a) * ex) >> 16) + a;
        int t2 = (((d - c) * ex) >> 16) + c;
        out |= static_cast<Uint32>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << i;
    }
    return out;
}
#endif

// A source pixel as the turn reads it: opaque pictures read with a full alpha byte, and a
// tint modulated in first as SDL's copy does (c * m / 255, truncated).
template <bool OpaqueSrc, bool Modulate>
inline Uint32 source_pixel(const Uint8* row, int x, const Uint8* modulate) {
    Uint32 p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    if constexpr (OpaqueSrc) p |= 0xFF000000u;
    if constexpr (Modulate) {
        Uint32 out = 0;
        for (int i = 0; i < 4; ++i) out |= static_cast<Uint32>(((p >> (8 * i)) & 0xff) * modulate[i] / 255) << (8 * i);
        p = out;
    }
    return p;
}

// SDL's 16.16 walk through the source picture: where the sample of a row's column `x0` falls,
// and the step from one column to the next.
struct SourceWalk {
    SourceWalk(const TurnPlan& plan, SDL_FPoint centre)
        : isin(static_cast<int>(plan.sine * 65536.0)),
          icos(static_cast<int>(plan.cosine * 65536.0)),
          cx(static_cast<int>(centre.x * 65536.0)),
          cy(static_cast<int>(centre.y * 65536.0)) {}
    std::pair<int, int> row_start(const TurnPlan& plan, SDL_FPoint centre, int y, int x0) const {
        const int half = 1 << 15;
        double src_x = plan.box.x + 0.5 - centre.x;
        double src_y = plan.box.y + y + 0.5 - centre.y;
        int sdx = static_cast<int>((icos * src_x - isin * src_y) + cx - half);
        int sdy = static_cast<int>((isin * src_x + icos * src_y) + cy - half);
        // The same steps as from the box's first column, taken at once.
        return {sdx + icos * x0, sdy + isin * x0};
    }
    int isin, icos, cx, cy;
};

// The smoothed turn's rows `y0`..`bh`, columns `x0`..`bw`, each kind of picture and mirroring
// its own loop.
template <bool FlipX, bool FlipY, bool OpaqueSrc, bool Modulate>
void turn_smooth(const TurnPlan& plan, const Uint8* in, int w, int h, int src_pitch, Uint8* out, int dst_pitch, SDL_FPoint centre,
                 const Uint8* modulate, int x0, int y0, int bw, int bh) {
    const SourceWalk walk(plan, centre);
    const int sw = w - 1, sh = h - 1;
    for (int y = y0; y < bh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(out + static_cast<ptrdiff_t>(y) * dst_pitch);
        auto [sdx, sdy] = walk.row_start(plan, centre, y, x0);
        for (int x = x0; x < bw; ++x, sdx += walk.icos, sdy += walk.isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if constexpr (FlipX) dx = sw - dx;
            if constexpr (FlipY) dy = sh - dy;
            if (static_cast<unsigned>(dx) >= static_cast<unsigned>(sw) || static_cast<unsigned>(dy) >= static_cast<unsigned>(sh)) {
                row[x] = 0;
                continue;
            }
            const Uint8* r0 = in + static_cast<size_t>(dy) * src_pitch;
            const Uint8* r1 = r0 + src_pitch;
#if defined(__SSE2__)
            if constexpr (!Modulate) {
                row[x] = blend_pairs<FlipX, FlipY, OpaqueSrc>(r0 + static_cast<size_t>(dx) * 4, r1 + static_cast<size_t>(dx) * 4, sdx & 0xffff,
                                                              sdy & 0xffff);
                continue;
            }
#endif
            Uint32 c00 = source_pixel<OpaqueSrc, Modulate>(r0, dx, modulate), c01 = source_pixel<OpaqueSrc, Modulate>(r0, dx + 1, modulate);
            Uint32 c10 = source_pixel<OpaqueSrc, Modulate>(r1, dx, modulate), c11 = source_pixel<OpaqueSrc, Modulate>(r1, dx + 1, modulate);
            if constexpr (FlipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if constexpr (FlipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            row[x] = blend4(c00, c01, c10, c11, sdx & 0xffff, sdy & 0xffff);
        }
    }
}

template <bool FlipX, bool FlipY>
void turn_smooth(bool opaque_src, const Uint8* modulate, const TurnPlan& plan, const Uint8* in, int w, int h, int src_pitch, Uint8* out,
                 int dst_pitch, SDL_FPoint centre, int x0, int y0, int bw, int bh) {
    if (opaque_src && modulate)
        turn_smooth<FlipX, FlipY, true, true>(plan, in, w, h, src_pitch, out, dst_pitch, centre, modulate, x0, y0, bw, bh);
    else if (opaque_src)
        turn_smooth<FlipX, FlipY, true, false>(plan, in, w, h, src_pitch, out, dst_pitch, centre, modulate, x0, y0, bw, bh);
    else if (modulate)
        turn_smooth<FlipX, FlipY, false, true>(plan, in, w, h, src_pitch, out, dst_pitch, centre, modulate, x0, y0, bw, bh);
    else
        turn_smooth<FlipX, FlipY, false, false>(plan, in, w, h, src_pitch, out, dst_pitch, centre, modulate, x0, y0, bw, bh);
}

// SDL's own rotation of the corners, at pixel centres.
void rotate(double sx, double sy, double s, double c, SDL_FPoint centre, double& dx, double& dy) {
    sx -= centre.x;
    sy -= centre.y;
    dx = c * sx - s * sy + centre.x;
    dy = s * sx + c * sy + centre.y;
}
}  // namespace

TurnPlan plan_turn(int w, int h, double degrees, SDL_FPoint centre) {
    TurnPlan p;
    double rad = degrees * (M_PI / 180.0);
    double s = std::sin(rad), c = std::cos(rad);
    double x[4], y[4];
    rotate(0.5, 0.5, s, c, centre, x[0], y[0]);
    rotate(w - 0.5, 0.5, s, c, centre, x[1], y[1]);
    rotate(0.5, h - 0.5, s, c, centre, x[2], y[2]);
    rotate(w - 0.5, h - 0.5, s, c, centre, x[3], y[3]);
    int minx = static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
    int maxx = static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
    int miny = static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
    int maxy = static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
    p.box = {minx, miny, maxx - minx, maxy - miny};
    p.sine = -s;  // SDL turns clockwise
    p.cosine = c;
    int quarter = static_cast<int>(degrees / 90);
    if (quarter == degrees / 90) {
        quarter %= 4;
        if (quarter < 0) quarter += 4;
        p.quarter = quarter;
        if (quarter & 1) {
            p.box.w = h;
            p.box.h = w;
        } else {
            p.box.w = w;
            p.box.h = h;
        }
    }
    return p;
}

void turn_pixels(const TurnPlan& plan, const void* src, int w, int h, int src_pitch, bool opaque_src, void* dst, int dst_pitch,
                 SDL_FPoint centre, bool flip_x, bool flip_y, bool smooth, const Uint8* modulate, SDL_Rect part) {
    const auto* in = static_cast<const Uint8*>(src);
    if (part.w <= 0 || part.h <= 0) part = {0, 0, plan.box.w, plan.box.h};
    // `out` as if it held the whole box: rows and columns before the part are never written.
    auto* out = static_cast<Uint8*>(dst) - static_cast<ptrdiff_t>(part.y) * dst_pitch - static_cast<ptrdiff_t>(part.x) * 4;
    const int x0 = part.x, y0 = part.y, bw = part.x + part.w, bh = part.y + part.h;
    if (plan.quarter >= 0) {
        // A quarter turn moves whole pixels: the source mirrored, then turned.
        for (int y = y0; y < bh; ++y) {
            auto* row = reinterpret_cast<Rgba*>(out + static_cast<ptrdiff_t>(y) * dst_pitch);
            for (int x = x0; x < bw; ++x) {
                int u = x, v = y;
                switch (plan.quarter) {
                    case 1: u = y, v = h - 1 - x; break;
                    case 2: u = w - 1 - x, v = h - 1 - y; break;
                    case 3: u = w - 1 - y, v = x; break;
                    default: break;
                }
                if (flip_x) u = w - 1 - u;
                if (flip_y) v = h - 1 - v;
                row[x] = pixel_at(in + static_cast<size_t>(v) * src_pitch, u, opaque_src, modulate);
            }
        }
        return;
    }
    if (smooth) {
        if (flip_x && flip_y)
            turn_smooth<true, true>(opaque_src, modulate, plan, in, w, h, src_pitch, out, dst_pitch, centre, x0, y0, bw, bh);
        else if (flip_x)
            turn_smooth<true, false>(opaque_src, modulate, plan, in, w, h, src_pitch, out, dst_pitch, centre, x0, y0, bw, bh);
        else if (flip_y)
            turn_smooth<false, true>(opaque_src, modulate, plan, in, w, h, src_pitch, out, dst_pitch, centre, x0, y0, bw, bh);
        else
            turn_smooth<false, false>(opaque_src, modulate, plan, in, w, h, src_pitch, out, dst_pitch, centre, x0, y0, bw, bh);
        return;
    }
    const SourceWalk walk(plan, centre);
    const int sw = w - 1, sh = h - 1;
    for (int y = y0; y < bh; ++y) {
        auto* row = reinterpret_cast<Rgba*>(out + static_cast<ptrdiff_t>(y) * dst_pitch);
        auto [sdx, sdy] = walk.row_start(plan, centre, y, x0);
        for (int x = x0; x < bw; ++x, sdx += walk.icos, sdy += walk.isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            Rgba& o = row[x];
            // Nearest: the pixel the sample falls in.
            if (static_cast<unsigned>(dx) < static_cast<unsigned>(w) && static_cast<unsigned>(dy) < static_cast<unsigned>(h)) {
                if (flip_x) dx = sw - dx;
                if (flip_y) dy = sh - dy;
                o = pixel_at(in + static_cast<size_t>(dy) * src_pitch, dx, opaque_src, modulate);
            } else {
                o = {};
            }
        }
    }
}

Turns::~Turns() {
    finish();
    for (auto& e : entries_)
        if (e->turned.texture) SDL_DestroyTexture(e->turned.texture);
}

bool Turns::source_pixels(SDL_Texture* texture, const void*& pixels, int& pitch) {
    for (const auto& [t, at] : locked_)
        if (t == texture) {
            pixels = at.first;
            pitch = at.second;
            return true;
        }
    void* p = nullptr;
    if (SDL_LockTexture(texture, nullptr, &p, &pitch) != 0) return false;
    locked_.push_back({texture, {p, pitch}});
    pixels = p;
    return true;
}

Turns::Entry* Turns::plan(const Blit& b, SDL_Point screen) {
    if (!b.texture || b.particles) return nullptr;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(b.texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return nullptr;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    // A cut picture (the texture its part `shown`) is turned as its whole would be.
    const bool cut = b.shown.w > 0;
    if (cut) {
        if (w != b.shown.w || h != b.shown.h) return nullptr;
        w = b.texture_w;
        h = b.texture_h;
    }
    // SDL places a turned draw at its rectangle cut to whole pixels, and first stretches the
    // picture to that size when it is not (a sprite drawn in another shape than its file's,
    // or mid-zoom), linearly, as done here too.
    SDL_Rect final{static_cast<int>(b.dst.x), static_cast<int>(b.dst.y), static_cast<int>(b.dst.w), static_cast<int>(b.dst.h)};
    if (final.w <= 0 || final.h <= 0) return nullptr;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(b.texture, &scale);
    const bool stretch = final.w != w || final.h != h;
    if (stretch && scale == SDL_ScaleModeNearest) return nullptr;
    if (cut && !stretch) return nullptr;  // at its own size it comes moved to its part (sdl_draws.cpp)
    if (b.flip == SDL_FLIP_NONE && static_cast<int>(b.degrees / 360) == b.degrees / 360) return nullptr;  // SDL copies it plainly
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(b.texture, &blend);
    const bool opaque_src = format == SDL_PIXELFORMAT_RGB888;
    if (blend != SDL_BLENDMODE_BLEND && !(blend == SDL_BLENDMODE_NONE && opaque_src)) return nullptr;
    // Without blending, SDL tints the picture before turning it.
    const bool premodulate = blend == SDL_BLENDMODE_NONE && (b.tint.r & b.tint.g & b.tint.b & b.tint.a) != 255;
    const Uint32 modulate = premodulate ? (Uint32{b.tint.r} << 24 | Uint32{b.tint.g} << 16 | Uint32{b.tint.b} << 8 | b.tint.a) : 0xFFFFFFFFu;

    for (auto& p : entries_) {
        Entry& e = *p;
        if (e.source == b.texture && e.flip == b.flip && e.degrees == b.degrees && e.cx == b.centre.x && e.cy == b.centre.y &&
            e.modulate == modulate && e.w == final.w && e.h == final.h && e.tw == w && e.th == h &&
            holds(e.part, shown_part(final, e.box, screen))) {
            e.last_used = frame_;
            e.remade = false;
            e.turned.at = {final.x + e.box.x + e.part.x, final.y + e.box.y + e.part.y, e.part.w, e.part.h};
            return &e;
        }
    }
    TurnPlan plan = plan_turn(final.w, final.h, b.degrees, b.centre);
    if (plan.box.w <= 0 || plan.box.h <= 0) return nullptr;
    // A new turn: remade in the texture of a picture of this source not drawn yet this frame,
    // preferring one that was remade last frame too (it keeps turning) over one that was
    // reused as it stood (a picture at rest, which is likely drawn again later this frame).
    Entry* into = nullptr;
    for (auto& p : entries_) {
        Entry& e = *p;
        if (e.source == b.texture && e.flip == b.flip && e.last_used != frame_ && (!into || (e.remade && !into->remade)))
            into = &e;
    }
    if (!into) into = entries_.emplace_back(std::make_unique<Entry>()).get();
    Job job;
    auto drop = [&] {
        SDL_FreeSurface(job.from);  // either may be null
        SDL_FreeSurface(job.to);
        if (into->turned.texture) SDL_DestroyTexture(into->turned.texture);
        std::erase_if(entries_, [&](const auto& e) { return e.get() == into; });
        return nullptr;
    };

    // A quarter turn of an opaque picture covers its box: it stays opaque, copied without blending.
    const bool opaque = plan.quarter >= 0 && opaque_src;
    const Uint32 raster_format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    const SDL_Rect part = made_part(final, plan.box, screen);
    if (!into->turned.texture || into->part.w != part.w || into->part.h != part.h || into->turned.opaque != opaque) {
        if (into->turned.texture) SDL_DestroyTexture(into->turned.texture);
        into->turned.texture = SDL_CreateTexture(renderer_, raster_format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
        if (!into->turned.texture) return drop();
        SDL_SetTextureBlendMode(into->turned.texture, SDL_BLENDMODE_BLEND);
    }
    job.into = into;
    job.plan = plan;
    job.w = final.w;
    job.h = final.h;
    job.centre = b.centre;
    job.flip_x = b.flip & SDL_FLIP_HORIZONTAL;
    job.flip_y = b.flip & SDL_FLIP_VERTICAL;
    job.smooth = scale != SDL_ScaleModeNearest;
    job.opaque_src = opaque_src;
    job.premodulate = premodulate;
    // In the pixels' byte order (ARGB8888 in memory: b, g, r, a).
    job.mod[0] = b.tint.b;
    job.mod[1] = b.tint.g;
    job.mod[2] = b.tint.r;
    job.mod[3] = b.tint.a;
    if (!source_pixels(b.texture, job.in, job.in_pitch)) return drop();
    if (stretch) {
        // SDL stretches in the picture's own layout, straight into the copy it turns; the
        // copy's pixels are the worker's own, given when it runs.
        if (cut) {
            job.shown = b.shown;
            job.whole_w = w;
            job.whole_h = h;
        } else {
            job.from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(job.in), w, h, 32, job.in_pitch, format);
        }
        job.to = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, final.w, final.h, 32, final.w * 4, format);
        if ((!job.from && !cut) || !job.to) return drop();
    }
    if (SDL_LockTexture(into->turned.texture, nullptr, &job.out, &job.out_pitch) != 0) return drop();
    into->job = static_cast<int>(jobs_.size());
    jobs_.push_back(job);
    into->source = b.texture;
    into->flip = b.flip;
    into->degrees = b.degrees;
    into->cx = b.centre.x;
    into->cy = b.centre.y;
    into->modulate = modulate;
    into->w = final.w;
    into->h = final.h;
    into->tw = w;
    into->th = h;
    into->box = plan.box;
    into->part = part;
    into->last_used = frame_;
    into->remade = true;
    into->failed = false;
    into->turned.opaque = opaque;
    into->turned.modulated = premodulate;
    into->turned.at = {final.x + plan.box.x + part.x, final.y + plan.box.y + part.y, part.w, part.h};
    return into;
}

void Turns::run(Job& job, int y0, int y1, std::vector<Uint32>& buffer) {
    const SDL_Rect& part = job.into->part;
    const void* pixels = job.in;
    int pitch = job.in_pitch;
    if (job.to && job.shown.w > 0) {
        // A cut picture: its whole stretched (SDL's arithmetic, sdl_stretch.h) only where that
        // reads the part it holds, clear elsewhere, as the whole's stretch is there.
        buffer.assign(static_cast<size_t>(job.w) * static_cast<size_t>(job.h), 0);
        const SDL_Rect reads = stretch_reads_inside(job.whole_w, job.whole_h, job.w, job.h, job.shown, false, false);
        const std::ptrdiff_t at = -static_cast<std::ptrdiff_t>(job.shown.y) * job.in_pitch - static_cast<std::ptrdiff_t>(job.shown.x) * 4;
        const void* whole = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(job.in) + static_cast<std::uintptr_t>(at));
        job.ok = reads.w <= 0 || stretch_part(whole, job.whole_w, job.whole_h, job.in_pitch, job.w, job.h, reads, false, false,
                                              buffer.data() + static_cast<size_t>(reads.y) * job.w + reads.x, job.w * 4);
        if (!job.ok) return;
        pixels = buffer.data();
        pitch = job.w * 4;
    } else if (job.to) {
        buffer.resize(static_cast<size_t>(job.w) * static_cast<size_t>(job.h));
        job.to->pixels = buffer.data();
        job.ok = SDL_SoftStretchLinear(job.from, nullptr, job.to, nullptr) == 0;
        job.to->pixels = nullptr;
        if (!job.ok) return;
        pixels = buffer.data();
        pitch = job.w * 4;
    }
    // Rows of the part: the same pixels as the whole part, written from their own row on.
    const SDL_Rect rows{part.x, part.y + y0, part.w, y1 - y0};
    void* out = static_cast<Uint8*>(job.out) + static_cast<ptrdiff_t>(y0) * job.out_pitch;
    turn_pixels(job.plan, pixels, job.w, job.h, pitch, job.opaque_src, out, job.out_pitch, job.centre, job.flip_x, job.flip_y, job.smooth,
                job.premodulate ? job.mod : nullptr, rows);
}

void Turns::finish() {
    workers_.finish();
    for (Job& job : jobs_) {
        if (!job.unlocked) SDL_UnlockTexture(job.into->turned.texture);
        if (job.from) SDL_FreeSurface(job.from);
        if (job.to) SDL_FreeSurface(job.to);
        job.into->job = -1;
        if (job.ok)
            ++turned_;
        else
            job.into->failed = true;
    }
    for (Ready& r : ready_) {
        if (r.job >= 0 && !jobs_[static_cast<size_t>(r.job)].ok) r.made = false;
        r.job = -1;
    }
    for (const auto& [texture, at] : locked_) SDL_UnlockTexture(texture);
    locked_.clear();
    size_t kept = 0;
    for (const auto& s : stretched_) kept += s.size() * 4;
    if (kept > kIdleBudgetBytes)
        for (auto& s : stretched_) std::vector<Uint32>().swap(s);
    jobs_.clear();
    tasks_.clear();
    std::erase_if(entries_, [](const auto& e) {
        if (!e->failed) return false;
        SDL_DestroyTexture(e->turned.texture);
        return true;
    });
}

const Turned* Turns::get(const Blit& b, SDL_Point screen) {
    for (size_t i = next_ready_; i < ready_.size(); ++i)
        if (ready_[i].blit == &b) {
            next_ready_ = i + 1;
            Ready& r = ready_[i];
            if (r.job >= 0) {
                Job& job = jobs_[static_cast<size_t>(r.job)];
                std::atomic<int>& left = remaining_[static_cast<size_t>(r.job)];
                if (left.load() > 0) workers_.wait([&] { return left.load() == 0; });
                if (!job.unlocked) {
                    SDL_UnlockTexture(job.into->turned.texture);
                    job.unlocked = true;
                }
                if (!job.ok) r.made = false;
            }
            return r.made ? &r.turned : nullptr;
        }
    finish();
    Entry* e = plan(b, screen);
    bool ok = true;
    if (!jobs_.empty()) {
        if (stretched_.empty()) stretched_.resize(1);
        run(jobs_.front(), 0, e->part.h, stretched_.front());
        ok = jobs_.front().ok;
    }
    finish();
    return e && ok ? &e->turned : nullptr;
}

namespace {
// Rows of a picture not stretched first are split between workers once it is this large.
constexpr long long kBandPixels = 32 * 1024;
// A batch smaller than this is turned on the main thread alone: waking the workers costs more.
constexpr long long kBatchPixels = 24 * 1024;
}  // namespace

void Turns::prepare(const std::vector<const Blit*>& draws, SDL_Point screen) {
    finish();
    ready_.clear();
    next_ready_ = 0;
    ready_.reserve(draws.size());
    for (const Blit* b : draws) {
        Entry* e = plan(*b, screen);
        // Where this draw puts it, before a later draw of the same picture moves it.
        ready_.push_back({b, e != nullptr, e ? e->job : -1, e ? e->turned : Turned{}});
    }
    // Tasks in draw order, so the first drawn are made first: a whole job, or a band of rows
    // of a large one not stretched first.
    long long total = 0;
    const int workers = workers_.count();
    for (size_t j = 0; j < jobs_.size(); ++j) {
        const SDL_Rect& part = jobs_[j].into->part;
        const long long pixels = static_cast<long long>(part.w) * part.h;
        total += pixels;
        int bands = jobs_[j].to ? 1 : static_cast<int>(std::clamp<long long>(pixels / kBandPixels, 1, workers));
        bands = std::min(bands, part.h);
        for (int k = 0; k < bands; ++k) tasks_.push_back({j, part.h * k / bands, part.h * (k + 1) / bands});
    }
    remaining_ = std::vector<std::atomic<int>>(jobs_.size());
    for (const Task& t : tasks_) remaining_[t.job].fetch_add(1);
    if (stretched_.size() < static_cast<size_t>(workers)) stretched_.resize(static_cast<size_t>(workers));
    // The stretched copies stay for the next frame's (dropped in `finish` when together they
    // are large), sized here on the main thread when they fit, so that no worker allocates
    // (each would keep a heap of its own).
    size_t largest = 0;
    for (const Job& job : jobs_)
        if (job.to) largest = std::max(largest, static_cast<size_t>(job.w) * static_cast<size_t>(job.h));
    if (largest * 4 * stretched_.size() <= kIdleBudgetBytes)
        for (auto& s : stretched_)
            if (s.size() < largest) s.resize(largest);
    auto one = [this](size_t i, int worker) {
        const Task& t = tasks_[i];
        run(jobs_[t.job], t.y0, t.y1, stretched_[static_cast<size_t>(worker)]);
        remaining_[t.job].fetch_sub(1);
    };
    if (tasks_.size() > 1 && total >= kBatchPixels) {
        workers_.start(tasks_.size(), one);
    } else {
        for (size_t i = 0; i < tasks_.size(); ++i) one(i, 0);
    }
}

void Turns::forget(const std::vector<SDL_Texture*>& released, bool everything) {
    finish();
    ready_.clear();
    next_ready_ = 0;
    if (!everything && released.empty()) return;
    std::erase_if(entries_, [&](const auto& e) {
        if (!everything && std::find(released.begin(), released.end(), e->source) == released.end()) return false;
        if (e->turned.texture) SDL_DestroyTexture(e->turned.texture);
        return true;
    });
}

void Turns::end_frame() {
    finish();
    ready_.clear();
    next_ready_ = 0;
    ++frame_;
    // Over the budget, the largest of those not drawn in the last frame go first.
    size_t idle = 0;
    for (auto& e : entries_) {
        e->drop = false;
        if (frame_ - e->last_used > 1) idle += bytes_of(e->part);
    }
    while (idle > kIdleBudgetBytes) {
        Entry* largest = nullptr;
        for (auto& e : entries_)
            if (frame_ - e->last_used > 1 && !e->drop && (!largest || bytes_of(e->part) > bytes_of(largest->part))) largest = e.get();
        largest->drop = true;
        idle -= bytes_of(largest->part);
    }
    std::erase_if(entries_, [&](const auto& e) {
        if (!e->drop && frame_ - e->last_used <= kKeepFrames) return false;
        if (e->turned.texture) SDL_DestroyTexture(e->turned.texture);
        return true;
    });
}

}  // namespace engine::sdl
