// The turning arithmetic (sdl_turns.h) against the plain per-channel form it was first written
// in, which TurnsTest holds to SDL's own turning copy: every byte the same, for see-through and
// opaque pictures, tinted or not, mirrored either way, at odd angles, whole and in parts, with
// and without smoothing; and an untinted picture, on its own faster path, as one tinted white.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sdl_turns.h"

using engine::sdl::plan_turn;
using engine::sdl::turn_pixels;
using engine::sdl::TurnPlan;

namespace {

// The four bytes lie in memory order and fill exactly four bytes, so an array of these can be
// handed to turn_pixels as a pixel buffer and compared with memcmp.
struct Rgba {
    Uint8 c[4];
};

// Reads one pixel by its column in a row given as bytes; memcpy is used because the row pointer
// carries no promise of 32-bit alignment. `x` isn't checked, so callers must have it in range.
Rgba reference_pixel(const Uint8* row, int x, bool opaque_src, const Uint8* modulate) {
    Uint32 p;
    std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
    // Alpha is filled in before the tint, so an opaque picture still takes the tint's alpha: with
    // 160 it comes out as 255 * 160 / 255 = 160.
    if (opaque_src) p |= 0xFF000000u;
    Rgba out;
    std::memcpy(out.c, &p, 4);
    // The division drops the remainder, so 200 tinted by 200 gives 40000 / 255 = 156. Exact
    // comparison depends on this rounding.
    if (modulate)
        for (int i = 0; i < 4; ++i) out.c[i] = static_cast<Uint8>(out.c[i] * modulate[i] / 255);
    return out;
}

// The turned picture's pixels in the plain form (not a quarter turn), whole.
void reference_turn(const TurnPlan& plan, const Uint8* in, int w, int h, int src_pitch, bool opaque_src, Rgba* out,
                    SDL_FPoint centre, bool flip_x, bool flip_y, bool smooth, const Uint8* modulate) {
    // Positions are 16.16 fixed point, 65536 to a pixel, and the casts round toward zero.
    const int isin = static_cast<int>(plan.sine * 65536.0), icos = static_cast<int>(plan.cosine * 65536.0);
    const int cx = static_cast<int>(centre.x * 65536.0), cy = static_cast<int>(centre.y * 65536.0);
    const int half = 1 << 15, sw = w - 1, sh = h - 1;
    for (int y = 0; y < plan.box.h; ++y) {
        // Each row starts from the centre of its first box pixel, taken relative to the pivot and
        // turned back into the source. Taking off `half` returns from pixel centre to pixel index:
        // unturned, with box.x 0 and centre.x 10, -9.5 + 10 - 0.5 gives column 0.
        double src_x = plan.box.x + 0.5 - centre.x, src_y = plan.box.y + y + 0.5 - centre.y;
        int sdx = static_cast<int>((icos * src_x - isin * src_y) + cx - half);
        int sdy = static_cast<int>((isin * src_x + icos * src_y) + cy - half);
        // Along a row the position advances by whole fixed-point steps, so the truncation in icos
        // and isin adds up with x. Working out each pixel afresh would round differently.
        for (int x = 0; x < plan.box.w; ++x, sdx += icos, sdy += isin) {
            // The shift rounds down, not toward zero: a position just left of the picture gives -1
            // rather than column 0.
            int dx = sdx >> 16, dy = sdy >> 16;
            Rgba& o = out[static_cast<size_t>(y) * plan.box.w + x];
            if (!smooth) {
                // As unsigned, a negative index becomes huge, so one comparison rejects both ends.
                if (static_cast<unsigned>(dx) < static_cast<unsigned>(w) && static_cast<unsigned>(dy) < static_cast<unsigned>(h)) {
                    if (flip_x) dx = sw - dx;
                    if (flip_y) dy = sh - dy;
                    o = reference_pixel(in + static_cast<size_t>(dy) * src_pitch, dx, opaque_src, modulate);
                } else {
                    o = {};
                }
                continue;
            }
            if (flip_x) dx = sw - dx;
            if (flip_y) dy = sh - dy;
            // Smoothing also reads the next column and row, so only 0 to w - 2 and 0 to h - 2
            // pass. The test comes after mirroring because these are the indices actually read.
            if (dx <= -1 || dy <= -1 || dx >= w - 1 || dy >= h - 1) {
                o = {};
                continue;
            }
            const Uint8* r0 = in + static_cast<size_t>(dy) * src_pitch;
            Rgba c00 = reference_pixel(r0, dx, opaque_src, modulate), c01 = reference_pixel(r0, dx + 1, opaque_src, modulate);
            Rgba c10 = reference_pixel(r0 + src_pitch, dx, opaque_src, modulate);
            Rgba c11 = reference_pixel(r0 + src_pitch, dx + 1, opaque_src, modulate);
            // The fractions below come from the unmirrored position, so in a mirrored picture the
            // neighbours trade places to be weighted from the right side.
            if (flip_x) std::swap(c00, c01), std::swap(c10, c11);
            if (flip_y) std::swap(c00, c10), std::swap(c01, c11);
            int ex = sdx & 0xffff, ey = sdy & 0xffff;
            for (int i = 0; i < 4; ++i) {
                // Blends across the upper pair, then the lower, then between the two. Halfway from
                // 100 to 200 is 100 + (100 * 32768 >> 16) = 150; falling differences round down.
                int t1 = ((((c01.c[i] - c00.c[i]) * ex) >> 16) + c00.c[i]) & 0xff;
                int t2 = ((((c11.c[i] - c10.c[i]) * ex) >> 16) + c10.c[i]) & 0xff;
                o.c[i] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
            }
        }
    }
}

TEST(TurnPixels, EveryByteAsThePlainFormTurnsIt) {
    // The fixed seed gives the same pictures on every run.
    std::mt19937 rng(7);
    const Uint8 tint[4] = {200, 90, 255, 160};
    struct Case {
        int w, h;
        double degrees;
    };
    // None is a multiple of 90 degrees, and the picture two pixels wide leaves smoothing a single
    // pair of columns.
    const Case cases[] = {{37, 53, 17.5}, {64, 40, -3.25}, {91, 17, 200.0}, {23, 66, 359.9}, {48, 48, 45.0}, {2, 30, 71.0}};
    for (const Case& c : cases) {
        const int pitch = c.w * 4 + 12;  // rows with padding, as a locked texture may have
        std::vector<Uint8> src(static_cast<size_t>(pitch) * c.h);
        for (Uint8& b : src) b = static_cast<Uint8>(rng());
        // Flat runs and fully see-through pixels too, where rounding shows most.
        for (int y = 0; y < c.h; y += 3) std::memset(src.data() + static_cast<size_t>(y) * pitch, y % 2 ? 0 : 255, static_cast<size_t>(c.w) * 2);
        // A clear patch beside colour, as around a character, where samples fall on clear pixels only.
        for (int y = c.h / 3; y < c.h / 3 + 4 && y < c.h; ++y) std::memset(src.data() + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(c.w) * 3);
        const SDL_FPoint centre{c.w * 0.37f, c.h * 0.61f};
        const TurnPlan plan = plan_turn(c.w, c.h, c.degrees, centre);
        // The plain form has no quarter-turn path, so the plan must not be one.
        ASSERT_LT(plan.quarter, 0);
        // The bits choose the options, smoothing being on when bit 8 is clear: variant 21 (16 + 4
        // + 1) is tinted, opaque, mirrored in x and smooth.
        for (int variant = 0; variant < 32; ++variant) {
            const bool flip_x = variant & 1, flip_y = variant & 2, opaque = variant & 4, smooth = !(variant & 8);
            const Uint8* modulate = variant & 16 ? tint : nullptr;
            const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.degrees) +
                                     " degrees, variant " + std::to_string(variant);
            std::vector<Rgba> want(static_cast<size_t>(plan.box.w) * plan.box.h);
            reference_turn(plan, src.data(), c.w, c.h, pitch, opaque, want.data(), centre, flip_x, flip_y, smooth, modulate);
            // Filled with a value other than clear, so a pixel that should be cleared but is left
            // unwritten shows up.
            std::vector<Rgba> got(want.size(), Rgba{{1, 2, 3, 4}});
            turn_pixels(plan, src.data(), c.w, c.h, pitch, opaque, got.data(), plan.box.w * 4, centre, flip_x, flip_y, smooth, modulate);
            ASSERT_EQ(std::memcmp(want.data(), got.data(), want.size() * 4), 0) << what;
            // A part of it, written from the destination's corner: the same bytes as that part of the whole.
            const SDL_Rect part{plan.box.w / 3, plan.box.h / 4, plan.box.w / 2 + 1, plan.box.h / 2 + 1};
            std::vector<Rgba> piece(static_cast<size_t>(part.w) * part.h);
            // The buffer holds the part alone, hence its own pitch; the part's corner is counted
            // from the box's corner.
            turn_pixels(plan, src.data(), c.w, c.h, pitch, opaque, piece.data(), part.w * 4, centre, flip_x, flip_y, smooth, modulate, part);
            for (int y = 0; y < part.h; ++y)
                ASSERT_EQ(std::memcmp(&piece[static_cast<size_t>(y) * part.w], &want[static_cast<size_t>(y + part.y) * plan.box.w + part.x],
                                      static_cast<size_t>(part.w) * 4),
                          0)
                    << what << ", part row " << y;
        }
    }
}

// White leaves each channel as it was (c * 255 / 255 = c), so both calls must agree. No plain form
// is needed here, which lets quarter turns and zero degrees be covered too.
TEST(TurnPixels, AnUntintedPictureAsOneTintedWhite) {
    const int sizes[][2] = {{37, 23}, {2, 2}, {64, 9}};
    const double angles[] = {0, 17, -33.3, 90, 180, 270, 123.4};
    const Uint8 white[4] = {255, 255, 255, 255};
    for (const auto& size : sizes)
        for (double degrees : angles)
            for (int flags = 0; flags < 16; ++flags) {
                const int w = size[0], h = size[1];
                const bool flip_x = flags & 1, flip_y = flags & 2, opaque = flags & 4, smooth = flags & 8;
                std::vector<Uint32> src(static_cast<size_t>(w) * h);
                // The multiplier is odd, so different indices give different pixels and a
                // misplaced one is noticed.
                for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<Uint32>((i + 1) * 2654435761u);
                const SDL_FPoint centre{w * 0.37f, h * 0.61f};
                const TurnPlan plan = plan_turn(w, h, degrees, centre);
                std::vector<Uint32> fast(static_cast<size_t>(plan.box.w) * plan.box.h, 1), tinted(fast);
                turn_pixels(plan, src.data(), w, h, w * 4, opaque, fast.data(), plan.box.w * 4, centre, flip_x, flip_y, smooth);
                turn_pixels(plan, src.data(), w, h, w * 4, opaque, tinted.data(), plan.box.w * 4, centre, flip_x, flip_y, smooth,
                            white);
                ASSERT_EQ(fast, tinted) << w << "x" << h << " at " << degrees << " degrees, flags " << flags;
            }
}

}  // namespace
