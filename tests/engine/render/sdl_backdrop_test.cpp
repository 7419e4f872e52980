// What the backdrop decides to keep, frame by frame, for lists of draws that change in
// the ways scenes do.
#include "engine/render/sdl_backdrop.h"

#include <gtest/gtest.h>

using engine::sdl::Backdrop;
using engine::sdl::Blit;

namespace {

// `n` draws of distinct rectangles; `shift` moves draw `moved` by that many pixels.
std::vector<Blit> draws(size_t n, size_t moved = 99, float shift = 0) {
    std::vector<Blit> v(n);
    for (size_t i = 0; i < n; ++i) v[i].dst = {10.0f * static_cast<float>(i) + (i == moved ? shift : 0), 0, 10, 10};
    return v;
}

TEST(Backdrop, KeepsWhatHasStayedStillAndLetsGoOfWhatChanged) {
    Backdrop b;
    // Frames 1 and 2: nothing has been still long enough.
    EXPECT_EQ(b.plan(draws(5), false).kept, 0u);
    EXPECT_EQ(b.plan(draws(5), false).kept, 0u);
    // Frame 3: all five composed once, then kept without composing again.
    Backdrop::Plan p = b.plan(draws(5), false);
    EXPECT_EQ(p.compose, 5u);
    EXPECT_EQ(p.compose_from, 0u);
    EXPECT_EQ(p.kept, 5u);
    p = b.plan(draws(5), false);
    EXPECT_EQ(p.compose, 0u);
    EXPECT_EQ(p.kept, 5u);

    // The top draw starts moving: the picture no longer stands for it; the four beneath
    // have been still long enough, so they make the new picture at once.
    p = b.plan(draws(5, 4, 1), false);
    EXPECT_EQ(p.compose, 4u);
    EXPECT_EQ(p.kept, 4u);
    for (float s = 2; s < 8; ++s) {
        p = b.plan(draws(5, 4, s), false);
        EXPECT_EQ(p.compose, 0u);
        EXPECT_EQ(p.kept, 4u);
    }

    // A reset (new screen size, background) drops the picture even though the draws match;
    // it is composed again right away from the draws that were still.
    p = b.plan(draws(5, 4, 9), true);
    EXPECT_EQ(p.compose, 4u);
    EXPECT_EQ(p.compose_from, 0u);
    EXPECT_EQ(p.kept, 4u);

    // A draw beneath moves after resting: the one under it is kept at once; it and what is
    // above it only once it has rested a while (it may be nodding).
    p = b.plan(draws(5, 1, 1), false);
    EXPECT_EQ(p.compose, 1u);
    EXPECT_EQ(p.kept, 1u);
    EXPECT_EQ(b.plan(draws(5, 1, 1), false).kept, 1u);
    size_t from = 99;
    for (unsigned f = 0; f < Backdrop::kRestlessFrames; ++f) {
        p = b.plan(draws(5, 1, 1), false);
        if (p.compose > 0) from = p.compose_from;
    }
    EXPECT_EQ(p.kept, 5u);
    EXPECT_EQ(from, 1u);  // the picture held the first draw: the other four go on top of it

    // Fewer draws: the picture stood for more than there is; the three left make a new one.
    p = b.plan(draws(3, 1, 1), false);
    EXPECT_EQ(p.compose, 3u);
    EXPECT_EQ(p.kept, 3u);
}

TEST(Backdrop, APictureThatMovesOnAndOffIsLeftOutSoThePictureIsNotRemadeEachBeat) {
    Backdrop b;
    // Draw 3 of 5 nods: one frame up every 20, as an arrow beckoning.
    int composed = 0;
    size_t kept = 0;
    for (int f = 0; f < 400; ++f) {
        Backdrop::Plan p = b.plan(draws(5, 3, f % 20 == 10 ? 5.0f : 0.0f), false);
        composed += p.compose > 0 ? 1 : 0;
        kept = p.kept;
    }
    EXPECT_LE(composed, 3);
    EXPECT_EQ(kept, 3u);  // what lies beneath the nodding draw stays kept

    // Once it rests for good, it is kept again after a while.
    for (unsigned f = 0; f < Backdrop::kRestlessFrames + Backdrop::kStillFrames; ++f) kept = b.plan(draws(5), false).kept;
    EXPECT_EQ(kept, 5u);
}

TEST(Backdrop, NeverKeepsParticlesNorAnythingAboveThem) {
    Backdrop b;
    std::vector<Blit> v = draws(4);
    v[2].particles = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.plan(v, false).kept, i >= 2 ? 2u : 0u) << "frame " << i;
}

TEST(Backdrop, SamePixelsMeansEveryVisibleProperty) {
    Blit a;
    a.dst = {1, 2, 3, 4};
    EXPECT_TRUE(engine::sdl::same_pixels(a, a));
    auto differs = [&](auto change) {
        Blit b = a;
        change(b);
        return !engine::sdl::same_pixels(a, b);
    };
    EXPECT_TRUE(differs([](Blit& b) { b.texture = reinterpret_cast<SDL_Texture*>(&b); }));
    EXPECT_TRUE(differs([](Blit& b) { b.dst.w = 5; }));
    EXPECT_TRUE(differs([](Blit& b) { b.degrees = 1; }));
    EXPECT_TRUE(differs([](Blit& b) { b.flip = SDL_FLIP_HORIZONTAL; }));
    EXPECT_TRUE(differs([](Blit& b) { b.tint.a = 10; }));
    EXPECT_TRUE(differs([](Blit& b) { b.centre.x = 9; }));
}

}  // namespace

namespace {

// A released texture matters to the picture only when the picture holds a draw of it: a card
// above the kept draws may release a size of itself every frame and leave the picture as it is.
TEST(Backdrop, HoldsOnlyTheTexturesOfTheDrawsItKeeps) {
    auto* sky = reinterpret_cast<SDL_Texture*>(0x1000);
    auto* hill = reinterpret_cast<SDL_Texture*>(0x2000);
    auto* card = reinterpret_cast<SDL_Texture*>(0x3000);
    Backdrop b;
    std::vector<Blit> frame = draws(3);
    frame[0].texture = sky;
    frame[1].texture = hill;
    frame[2].texture = card;
    for (int f = 0; f < 4; ++f) {
        frame[2].dst.w = 10.0f + static_cast<float>(f);  // the card keeps growing
        b.plan(frame, false);
    }
    EXPECT_TRUE(b.holds_any({card, hill}));
    EXPECT_TRUE(b.holds_any({sky}));
    EXPECT_FALSE(b.holds_any({card}));
    EXPECT_FALSE(b.holds_any({}));
    b.forget();
    EXPECT_FALSE(b.holds_any({sky, hill}));
}

}  // namespace
