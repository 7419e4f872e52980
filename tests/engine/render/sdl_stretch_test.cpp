// The software renderer's own stretch (sdl_stretch.h) against SDL's: stretch_part beside
// SDL_SoftStretchLinear, and whole draws through the blitter with and without it (SDL's
// stretching copy; for mirrored pictures the turning path), compared pixel by pixel, in each
// of its arithmetic's forms this processor can take (plain, SSE2, AVX2). The same
// arithmetic, so the same pixels: no tolerance (the frame's unused fourth byte aside, which
// SDL's own blend leaves differently in its plain C and SIMD forms).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/sdl_blitter.h"
#include "engine/render/sdl_stretch.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Every channel varies across the picture, alpha included, so each weight shows.
Uint32 texel(int x, int y, bool opaque) {
    // The multipliers differ by channel and axis, so a swapped channel, a swapped axis or a shift
    // by one pixel changes the value. At (3, 2) alpha is 111 + 22 = 133, red 159 + 14 = 173, green
    // 9 + 122 = 131 and blue (3 ^ 2) * 29 = 29.
    Uint32 a = opaque ? 255u : static_cast<Uint32>((x * 37 + y * 11) % 256);
    return a << 24 | static_cast<Uint32>((x * 53 + y * 7) % 256) << 16 | static_cast<Uint32>((x * 3 + y * 61) % 256) << 8 |
           static_cast<Uint32>((x ^ y) * 29 % 256);
}

// `patchy`: an opaque left part, an empty right part (colour kept) and a see-through band
// across, as a backdrop with a cut-out edge.
std::vector<Uint32> picture(int w, int h, bool opaque = false, bool patchy = false) {
    // Rows are packed without padding, so the pitch callers pass on is w * 4 bytes.
    std::vector<Uint32> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 t = texel(x, y, opaque);
            // For 300 by 170, columns 0 to 119 become opaque, 210 to 299 clear, and those between
            // keep their own alpha. Rows 85 to 87 are left alone and form the band. Only alpha
            // changes: a clear pixel keeps its colour, so a stretch that weighs it wrongly shows.
            if (patchy && (y < h / 2 || y > h / 2 + 2)) t = (t & 0xFFFFFFu) | (x < w * 2 / 5 ? 0xFF000000u : x >= w * 7 / 10 ? 0u : t & 0xFF000000u);
            p[static_cast<size_t>(y) * w + x] = t;
        }
    return p;
}

// Source width and height, then the width and height stretched to.
struct Sizes {
    int sw, sh, dw, dh;
};

const char* name(StretchPath p) { return p == StretchPath::Avx2 ? "AVX2" : p == StretchPath::Sse2 ? "SSE2" : "plain"; }

// Runs `body` once in each form of the stretch, then puts the fastest back.
template <class F>
void in_each_path(F body) {
    // The form in use on entry is taken to be the fastest and is put back at the end, since the
    // choice outlasts this call. A failed ASSERT inside the body returns from the body alone, so
    // the remaining forms still run and the restore is still reached.
    const StretchPath fastest = stretch_path();
    for (StretchPath p : stretch_paths()) {
        use_stretch_path(p);
        SCOPED_TRACE(name(p));
        body();
    }
    use_stretch_path(fastest);
}

TEST(StretchTest, PartsAndMirrorsMatchSdlsStretch) {
    // The sizes mix growing and shrinking, also with one axis each way, as in 9 by 40 to 17 by 13.
    // A single source row and a source two pixels wide are the small ends, and many widths are
    // odd, so that rows do not divide evenly into SIMD groups.
    const Sizes cases[] = {{64, 36, 97, 55},   {200, 120, 131, 77}, {3, 2, 40, 30},   {45, 45, 44, 46},
                           {17, 1, 33, 5},     {512, 16, 1023, 31}, {2, 9, 2, 10},    {100, 60, 300, 179},
                           {6, 5, 7, 9},       {333, 21, 100, 9},   {9, 40, 17, 13}};
    EXPECT_EQ(stretch_paths().back(), stretch_path()) << "the fastest form is the one taken";
    in_each_path([&] {
        for (const Sizes& c : cases) {
            std::vector<Uint32> src = picture(c.sw, c.sh);
            // The surface borrows the vector's memory without copying it, so src must outlive it,
            // and freeing the surface leaves the pixels to the vector.
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), c.sw, c.sh, 32, c.sw * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_TRUE(from && whole);
            // SDL stretches the whole picture once, unmirrored; the parts and mirrored forms below
            // are looked up in that one result.
            ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, whole, nullptr), 0) << SDL_GetError();
            auto sdl_at = [&](int x, int y) {
                // The pitch is in bytes and may include padding, so it is divided by four to step
                // in pixels.
                return static_cast<const Uint32*>(whole->pixels)[static_cast<size_t>(y) * (whole->pitch / 4) + x];
            };
            // The whole picture, an inner part and the last pixel alone. For 97 by 55 the inner
            // part is {32, 13, 49, 28}, ending at column 81 and row 41. A part has to give the
            // same pixels as the whole does there, so its weights must count from the picture's
            // edge, not the part's.
            const SDL_Rect parts[] = {{0, 0, c.dw, c.dh}, {c.dw / 3, c.dh / 4, c.dw / 2 + 1, c.dh / 2 + 1}, {c.dw - 1, c.dh - 1, 1, 1}};
            for (const SDL_Rect& part : parts)
                for (int flip = 0; flip < 4; ++flip) {
                    // Bit 1 mirrors across and bit 2 down, the values of SDL's own flip flags, so
                    // 0 to 3 covers the four combinations.
                    const bool fx = flip & 1, fy = flip & 2;
                    std::vector<Uint32> out(static_cast<size_t>(part.w) * part.h);
                    ASSERT_TRUE(stretch_part(src.data(), c.sw, c.sh, c.sw * 4, c.dw, c.dh, part, fx, fy, out.data(), part.w * 4));
                    for (int y = 0; y < part.h; ++y)
                        for (int x = 0; x < part.w; ++x) {
                            // The part is placed in the mirrored picture, so its pixels are found
                            // by counting from the opposite edge of the unmirrored one: in a width
                            // of 97, column 32 is compared with column 64.
                            int wx = part.x + x, wy = part.y + y;
                            ASSERT_EQ(out[static_cast<size_t>(y) * part.w + x], sdl_at(fx ? c.dw - 1 - wx : wx, fy ? c.dh - 1 - wy : wy))
                                << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " part " << part.x << "," << part.y
                                << " flip " << flip << " at " << wx << "," << wy;
                        }
                }
            SDL_FreeSurface(from);
            SDL_FreeSurface(whole);
        }
    });
    // The same four pixels are read first as one column of four, then as two by two. Both calls
    // must be refused: the first for its width of 1, the second because a part from 2 with size 4
    // ends at 6 in a picture of 4.
    std::vector<Uint32> one(4), out(16);
    EXPECT_FALSE(stretch_part(one.data(), 1, 4, 4, 4, 4, {0, 0, 4, 4}, false, false, out.data(), 16)) << "a column SDL cannot stretch";
    EXPECT_FALSE(stretch_part(one.data(), 2, 2, 8, 4, 4, {2, 2, 4, 4}, false, false, out.data(), 16)) << "a part past the picture";
}

// The blends beside SDL's blit of the same picture, tinted or not, onto the same frame: every
// channel, the plain tail included (rows of 37 pixels).
TEST(StretchTest, BlendsMatchSdlsBlit) {
    // An odd width leaves pixels over after groups of two, four or eight, so the one by one tail
    // runs in each row.
    constexpr int w = 37, h = 23;
    // Besides ordinary tints these are the borders: alpha 0 and 1, one channel at 254, which is
    // still a tint, and plain white, the one entry that takes the untinted blend.
    const SDL_Color tints[] = {{255, 255, 255, 128}, {200, 120, 255, 160}, {10, 250, 90, 255}, {255, 255, 255, 0}, {0, 0, 0, 1},
                               {255, 254, 255, 255}, {77, 3, 199, 254},  {255, 255, 255, 255}};
    std::vector<Uint32> src = picture(w, h);
    src[0] = 0xFF123456u;  // opaque and clear pixels among the rest
    src[1] = 0x00ABCDEFu;
    src[w + 5] = 0xFF00FF00u;
    src[w + 6] = 0x01FFFFFFu;
    // The last pixel of the third row, so a fully clear pixel also falls in the tail.
    src[w * 2 + 36] = 0x00000000u;
    in_each_path([&] {
        // Both frames are made anew for each tint, so one tint's result does not become the next
        // one's background.
        for (const SDL_Color& t : tints) {
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_TRUE(from && frame);
            std::vector<Uint32> ours(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Swapped coordinates and an offset make the background differ from the
                    // picture, so source and frame cannot be mixed up unnoticed. The top byte is
                    // cleared because the frame's format does not use it.
                    const Uint32 under = texel(y, x + 3, true) & 0xFFFFFFu;
                    static_cast<Uint32*>(frame->pixels)[static_cast<size_t>(y) * (frame->pitch / 4) + x] = under;
                    ours[static_cast<size_t>(y) * w + x] = under;
                }
            // SDL takes the tint as state of the source surface, colour and alpha apart, and it
            // has to be set before the blit.
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(from, t.r, t.g, t.b);
            SDL_SetSurfaceAlphaMod(from, t.a);
            ASSERT_EQ(SDL_BlitSurface(from, nullptr, frame, nullptr), 0) << SDL_GetError();
            // The AND of the four is 255 only if each of them is 255; a green of 254 already gives
            // 254 and leads to the tinted blend.
            const bool untinted = (t.r & t.g & t.b & t.a) == 255;
            for (int y = 0; y < h; ++y) {
                const Uint32* from_row = src.data() + static_cast<size_t>(y) * w;
                // Our row is both the background and the result. The untinted blend takes the two
                // separately, so it is given the same row twice; the tinted one works in place.
                Uint32* row = ours.data() + static_cast<size_t>(y) * w;
                if (untinted)
                    blend_untinted(from_row, row, row, w);
                else
                    blend_tinted(from_row, row, w, t);
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(ours[static_cast<size_t>(y) * w + x] & 0xFFFFFFu,
                              static_cast<const Uint32*>(frame->pixels)[static_cast<size_t>(y) * (frame->pitch / 4) + x] & 0xFFFFFFu)
                        << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a) << " at " << x << "," << y;
            SDL_FreeSurface(from);
            SDL_FreeSurface(frame);
        }
    });
}

// Two software renderers on frames of their own, one blitter with the own stretch and one
// without, the same draws.
class StretchBlitTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 180;
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            // An opaque 32-bit format: the fourth byte carries nothing, which is why comparisons
            // mask it off.
            frames_[i] = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_TRUE(frames_[i]);
            renderers_[i] = SDL_CreateSoftwareRenderer(frames_[i]);
            ASSERT_TRUE(renderers_[i]) << SDL_GetError();
            // A second place to draw, used by draw_on_target in place of the surface.
            targets_[i] = SDL_CreateTexture(renderers_[i], SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kW, kH);
            ASSERT_TRUE(targets_[i]) << SDL_GetError();
            SDL_SetRenderDrawColor(renderers_[i], 40, 90, 30, 255);
            SDL_RenderClear(renderers_[i]);
        }
        // Only the last argument differs between the two blitters, so a difference between the
        // frames comes from the own stretch. Index 0 is the own stretch and index 1 SDL's path in
        // all the arrays here.
        own_ = std::make_unique<Blitter>(renderers_[0], true, true);
        sdl_ = std::make_unique<Blitter>(renderers_[1], true, false);
    }
    // The blitters go first, as they use the renderers. Textures go before their renderer, because
    // SDL frees a renderer's remaining textures with it and destroying them afterwards would touch
    // freed memory. The surface a renderer draws on goes last. The null checks matter because
    // googletest also calls this when an ASSERT stopped SetUp halfway.
    void TearDown() override {
        own_.reset();
        sdl_.reset();
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        for (int i = 0; i < 2; ++i) {
            if (targets_[i]) SDL_DestroyTexture(targets_[i]);
            if (renderers_[i]) SDL_DestroyRenderer(renderers_[i]);
            if (frames_[i]) SDL_FreeSurface(frames_[i]);
        }
    }

    // The same picture in each renderer, as the sprite cache makes them.
    std::pair<SDL_Texture*, SDL_Texture*> texture(int w, int h, bool opaque, bool patchy = false) {
        std::vector<Uint32> px = picture(w, h, opaque, patchy);
        SDL_Texture* t[2];
        for (int i = 0; i < 2; ++i) {
            // An opaque picture gets a format without alpha, so SDL itself treats it as having
            // none; the flag in the Blit must be given the same value.
            t[i] = SDL_CreateTexture(renderers_[i], opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
            SDL_UpdateTexture(t[i], nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(t[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t[i], SDL_ScaleModeLinear);
            // The fixture keeps the textures until TearDown, so callers may reuse a pair in
            // several draws and must not destroy it.
            textures_.push_back(t[i]);
        }
        return {t[0], t[1]};
    }

    // Sends a single draw without prepare, so no later draw is known that could hide part of it.
    // The two blitters get the same Blit apart from the texture, since a texture belongs to the
    // renderer that made it.
    void draw(std::pair<SDL_Texture*, SDL_Texture*> t, int tw, int th, bool opaque, SDL_FRect dst, int flip, SDL_Color tint) {
        Blit b;
        b.texture_w = tw;
        b.texture_h = th;
        b.opaque = opaque;
        b.dst = dst;
        b.centre = {dst.w / 2, dst.h / 2};
        b.flip = flip;
        b.tint = tint;
        // The vertex and index lists stay empty because these draws are plain rectangles, given by
        // dst alone.
        const std::vector<SDL_Vertex> no_vertices;
        const std::vector<int> no_indices;
        b.texture = t.first;
        own_->send(b, no_vertices, no_indices, {kW, kH});
        b.texture = t.second;
        sdl_->send(b, no_vertices, no_indices, {kW, kH});
    }

    // A batch of draws as the renderer sends one: prepared together, then each sent.
    struct Layer {
        std::pair<SDL_Texture*, SDL_Texture*> t;  // {nullptr, nullptr}: a fill
        int tw, th;
        bool opaque;
        SDL_FRect dst;
        int flip;
        SDL_Color tint;
    };
    // Builds one list per renderer, equal but for the textures, and keeps the order of the layers:
    // later ones lie on top.
    void draw_batch(const std::vector<Layer>& layers) {
        std::vector<Blit> blits[2];
        for (const Layer& l : layers) {
            Blit b;
            b.texture_w = l.tw;
            b.texture_h = l.th;
            b.opaque = l.opaque;
            b.dst = l.dst;
            b.centre = {l.dst.w / 2, l.dst.h / 2};
            b.flip = l.flip;
            b.tint = l.tint;
            for (int i = 0; i < 2; ++i) {
                b.texture = i == 0 ? l.t.first : l.t.second;
                blits[i].push_back(b);
            }
        }
        const std::vector<SDL_Vertex> no_vertices;
        const std::vector<int> no_indices;
        Blitter* blitter[2] = {own_.get(), sdl_.get()};
        for (int i = 0; i < 2; ++i) {
            // The whole list is handed over before the first send, because what a draw may leave
            // out depends on the ones after it. The same blits are then sent in the same order,
            // and sent() follows once after the last.
            blitter[i]->prepare(blits[i], 0, blits[i].size(), {kW, kH});
            for (const Blit& b : blits[i]) blitter[i]->send(b, no_vertices, no_indices, {kW, kH});
            blitter[i]->sent();
        }
    }

    // Draws on the renderers' own frames, or (as the game does) on pictures of the same size,
    // cleared.
    void draw_on_target(bool target) {
        // Both renderers are switched and cleared to the same colour, so they start equal. A null
        // target means the renderer's own frame.
        for (int i = 0; i < 2; ++i) {
            SDL_SetRenderTarget(renderers_[i], target ? targets_[i] : nullptr);
            SDL_SetRenderDrawColor(renderers_[i], 40, 90, 30, 255);
            SDL_RenderClear(renderers_[i]);
        }
    }

    // Stops at the first pixel that differs. The ASSERT returns from this method only, so the
    // caller goes on to its next case.
    void expect_same(const char* what) {
        std::vector<Uint32> frame[2];
        for (int i = 0; i < 2; ++i) {
            frame[i].resize(static_cast<size_t>(kW) * kH);
            // Reads from whatever target is set at the moment, so it checks the picture or the
            // frame, whichever draw_on_target chose. The format is converted to the one compared.
            ASSERT_EQ(SDL_RenderReadPixels(renderers_[i], nullptr, SDL_PIXELFORMAT_RGB888, frame[i].data(), kW * 4), 0) << SDL_GetError();
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                auto at = [&](int i) { return frame[i][static_cast<size_t>(y) * kW + x] & 0xFFFFFFu; };
                ASSERT_EQ(at(0), at(1)) << what << (SDL_GetRenderTarget(renderers_[0]) ? " (on a picture)" : "") << " at " << x << "," << y;
            }
    }

    // Starting as null lets TearDown tell what SetUp managed to create.
    SDL_Surface* frames_[2] = {};
    SDL_Renderer* renderers_[2] = {};
    SDL_Texture* targets_[2] = {};
    std::unique_ptr<Blitter> own_, sdl_;
    std::vector<SDL_Texture*> textures_;
};

TEST_F(StretchBlitTest, StretchedDrawsMatchSdlsPath) {
    // White at full alpha leaves a picture as it is; the other changes the colour and lets the
    // background through.
    const SDL_Color white{255, 255, 255, 255}, tinted{200, 120, 255, 160};
    struct Case {
        const char* what;
        int tw, th;
        bool opaque;
        SDL_FRect dst;
        int flip;
        SDL_Color tint;
    };
    // Fractional positions and sizes test the rounding to pixels as well as the stretch. The
    // backdrop from -21.7 with width 371 ends at 349.3 on a frame 320 wide, so only a part of the
    // stretched picture is wanted. The two at their own size need no stretch at all, but still go
    // through the blend.
    const Case cases[] = {
        {"grown, on the screen", 60, 40, false, {20.3f, 10.7f, 97.6f, 64.2f}, SDL_FLIP_NONE, white},
        {"shrunk, past the left and top", 200, 150, false, {-40.5f, -30.2f, 181.f, 133.9f}, SDL_FLIP_NONE, white},
        {"a backdrop past every edge", 300, 170, false, {-21.7f, -13.4f, 371.f, 210.6f}, SDL_FLIP_NONE, tinted},
        {"past the right and bottom, tinted", 90, 70, false, {250.2f, 130.9f, 120.4f, 88.8f}, SDL_FLIP_NONE, tinted},
        {"opaque, faded", 80, 50, true, {100.f, 60.f, 131.f, 79.f}, SDL_FLIP_NONE, {255, 255, 255, 128}},
        {"opaque, past the edges", 80, 50, true, {-30.f, 100.f, 133.f, 91.f}, SDL_FLIP_NONE, white},
        {"mirrored, grown past the edge", 70, 45, false, {260.5f, 20.1f, 103.3f, 66.f}, SDL_FLIP_HORIZONTAL, white},
        {"mirrored both ways, tinted", 64, 64, false, {-20.f, -10.f, 77.f, 93.f}, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, tinted},
        {"mirrored backdrop past every edge", 300, 170, false, {-15.2f, -9.9f, 352.4f, 199.f}, SDL_FLIP_HORIZONTAL, white},
        {"opaque, mirrored", 80, 50, true, {5.f, 5.f, 100.f, 64.f}, SDL_FLIP_VERTICAL, white},
        {"at its own size, tinted", 60, 40, false, {20.f, 10.f, 60.f, 40.f}, SDL_FLIP_NONE, tinted},
        {"at its own size past the edges, faded", 120, 90, false, {-30.4f, 120.6f, 120.f, 90.f}, SDL_FLIP_NONE, {255, 255, 255, 100}},
    };
    // The whole set runs on each target in each form of the arithmetic.
    for (bool target : {false, true}) {
        draw_on_target(target);
        in_each_path([&] {
            // Nothing is cleared between cases, so each draws over the results of those before it.
            // That gives see-through pictures a varied background, and it also means that a
            // difference left by one case can show up again in later ones.
            for (const Case& c : cases) {
                auto t = texture(c.tw, c.th, c.opaque);
                draw(t, c.tw, c.th, c.opaque, c.dst, c.flip, c.tint);
                expect_same(c.what);
            }
        });
    }
    // Opaque and empty patches: untinted, their columns are copied, skipped or blended.
    const Case patchy[] = {
        {"patchy, grown past the edges", 300, 170, false, {-21.7f, -13.4f, 371.f, 210.6f}, SDL_FLIP_NONE, white},
        {"patchy, shrunk", 200, 150, false, {40.5f, 30.2f, 131.f, 97.9f}, SDL_FLIP_NONE, white},
        {"patchy, mirrored", 150, 90, false, {-10.f, 5.f, 203.f, 140.f}, SDL_FLIP_HORIZONTAL, white},
        {"patchy, tinted", 150, 90, false, {20.f, 25.f, 203.f, 140.f}, SDL_FLIP_NONE, tinted},
        {"patchy at its own size, faded", 150, 90, false, {190.7f, 100.2f, 150.f, 90.f}, SDL_FLIP_NONE, {255, 255, 255, 90}},
    };
    for (bool target : {false, true}) {
        draw_on_target(target);
        in_each_path([&] {
            for (const Case& c : patchy) {
                // The last argument asks for patches. In the first case the opaque columns end
                // near x = 126 and the clear ones begin near x = 238, so the copied, blended and
                // skipped stretches of a row all fall on the frame.
                auto t = texture(c.tw, c.th, c.opaque, true);
                draw(t, c.tw, c.th, c.opaque, c.dst, c.flip, c.tint);
                expect_same(c.what);
            }
        });
    }
}

// Stretched draws under later opaque ones: what those cover is left out (and the blocks of
// a picture read only from clear or only from opaque pixels are known before stretching), the
// frame the same as SDL's drawing everything.
TEST_F(StretchBlitTest, DrawsHiddenUnderLaterOnesMatchSdlsPath) {
    // The third tint changes the colour but keeps alpha at 255, so an opaque pixel drawn with it
    // still hides what is below. The second has alpha 160 and cannot hide anything.
    const SDL_Color white{255, 255, 255, 255}, tinted{200, 120, 255, 160}, coloured{180, 220, 90, 255};
    // The textures are made once and shared by all cases, targets and forms, so the same picture
    // is drawn at several sizes, mirrored and not.
    auto sky = texture(300, 170, false, true);      // opaque left, clear right, see-through band
    auto hills = texture(200, 120, false, true);
    auto wall = texture(80, 50, true);              // opaque throughout
    auto figure = texture(90, 70, false);           // see-through everywhere
    auto ground = texture(150, 90, false, true);
    const std::pair<SDL_Texture*, SDL_Texture*> fill{nullptr, nullptr};
    struct Case {
        const char* what;
        std::vector<Layer> layers;
    };
    // In the first case the opaque picture spans about x 30 to 192 and the fill x 200 to 300, so
    // the backdrop is hidden in two separate areas and must still be right in the gap between
    // them. In the second the hiding parts belong to patchy pictures, so only some of their pixels
    // cover. The third mixes in alpha 160 and 200, under which the lower layers must stay visible.
    const Case cases[] = {
        {"a backdrop under an opaque picture and a fill",
         {{sky, 300, 170, false, {-21.7f, -13.4f, 371.f, 210.6f}, SDL_FLIP_NONE, white},
          {wall, 80, 50, true, {30.5f, 20.2f, 161.3f, 101.1f}, SDL_FLIP_NONE, white},
          {fill, 0, 0, false, {200.2f, 90.7f, 100.f, 70.f}, SDL_FLIP_NONE, coloured}}},
        {"layers whose opaque parts hide those below",
         {{sky, 300, 170, false, {-30.f, -20.f, 390.f, 230.f}, SDL_FLIP_NONE, white},
          {hills, 200, 120, false, {-10.3f, 20.6f, 347.f, 203.5f}, SDL_FLIP_NONE, white},
          {ground, 150, 90, false, {-5.1f, 60.2f, 333.f, 180.9f}, SDL_FLIP_NONE, white},
          {figure, 90, 70, false, {100.f, 50.f, 70.f, 60.f}, SDL_FLIP_NONE, white}}},
        {"tinted, mirrored and faded draws under and over",
         {{sky, 300, 170, false, {-15.2f, -9.9f, 352.4f, 199.f}, SDL_FLIP_HORIZONTAL, white},
          {hills, 200, 120, false, {0.f, 30.f, 331.f, 170.f}, SDL_FLIP_NONE, tinted},
          {ground, 150, 90, false, {-40.f, 40.f, 420.f, 160.f}, SDL_FLIP_NONE, coloured},
          {wall, 80, 50, true, {60.f, 40.f, 200.f, 120.f}, SDL_FLIP_NONE, {255, 255, 255, 200}},
          {figure, 90, 70, false, {150.f, 20.f, 180.f, 140.f}, SDL_FLIP_HORIZONTAL, white}}},
        {"opaque pictures stretched under a turned one and a fill",
         {{wall, 80, 50, true, {-50.f, -30.f, 420.f, 240.f}, SDL_FLIP_NONE, white},
          {wall, 80, 50, true, {10.f, 10.f, 300.f, 150.f}, SDL_FLIP_NONE, coloured},
          {fill, 0, 0, false, {0.f, 0.f, 320.f, 90.f}, SDL_FLIP_NONE, white}}},
    };
    for (bool target : {false, true}) {
        draw_on_target(target);
        in_each_path([&] {
            for (const Case& c : cases) {
                // A part wrongly taken as hidden would keep what the previous case left there, and
                // so differ from SDL's frame, where every layer is drawn.
                draw_batch(c.layers);
                expect_same(c.what);
            }
        });
    }
}

}  // namespace
