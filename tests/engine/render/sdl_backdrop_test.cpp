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
    EXPECT_EQ(p.kept, 4u);

    // A draw beneath changes: nothing is kept until what is still has been still a while.
    p = b.plan(draws(5, 1, 1), false);
    EXPECT_EQ(p.compose, 1u);  // the bottom draw alone had been still long enough
    EXPECT_EQ(p.kept, 1u);
    EXPECT_EQ(b.plan(draws(5, 1, 1), false).kept, 1u);
    p = b.plan(draws(5, 1, 1), false);
    EXPECT_EQ(p.compose, 5u);
    EXPECT_EQ(p.kept, 5u);

    // Fewer draws: the picture stood for more than there is; the three left make a new one.
    p = b.plan(draws(3, 1, 1), false);
    EXPECT_EQ(p.compose, 3u);
    EXPECT_EQ(p.kept, 3u);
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
