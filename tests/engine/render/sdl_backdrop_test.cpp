// What the backdrop decides to keep, frame by frame, for lists of draws that change in
// the ways scenes do.
#include "engine/render/sdl_backdrop.h"

#include <gtest/gtest.h>

using engine::sdl::Backdrop;
using engine::sdl::Blit;

namespace {

constexpr SDL_Point kScreen{1000, 100};

// `n` draws of distinct rectangles; `shift` moves draw `moved` by that many pixels.
std::vector<Blit> draws(size_t n, size_t moved = 99, float shift = 0) {
    std::vector<Blit> v(n);
    for (size_t i = 0; i < n; ++i) v[i].dst = {10.0f * static_cast<float>(i) + (i == moved ? shift : 0), 0, 10, 10};
    return v;
}

TEST(Backdrop, KeepsWhatHasStayedStillAndLetsGoOfWhatChanged) {
    Backdrop b;
    // Frames 1 and 2: nothing has been still long enough.
    EXPECT_EQ(b.plan(draws(5), false, kScreen).kept, 0u);
    EXPECT_EQ(b.plan(draws(5), false, kScreen).kept, 0u);
    // Frame 3: all five composed once, then kept without composing again.
    Backdrop::Plan p = b.plan(draws(5), false, kScreen);
    EXPECT_EQ(p.compose, 5u);
    EXPECT_EQ(p.compose_from, 0u);
    EXPECT_EQ(p.kept, 5u);
    p = b.plan(draws(5), false, kScreen);
    EXPECT_EQ(p.compose, 0u);
    EXPECT_EQ(p.kept, 5u);

    // The top draw starts moving: the picture no longer stands for it; the four beneath
    // have been still long enough, so they make the new picture at once, drawn again only
    // where the top draw was.
    p = b.plan(draws(5, 4, 1), false, kScreen);
    EXPECT_EQ(p.compose, 4u);
    EXPECT_EQ(p.compose_from, 0u);
    EXPECT_EQ(p.kept, 4u);
    SDL_Rect top = engine::sdl::touched(draws(5)[4], kScreen);
    EXPECT_TRUE(SDL_RectEquals(&p.within, &top));
    for (float s = 2; s < 8; ++s) {
        p = b.plan(draws(5, 4, s), false, kScreen);
        EXPECT_EQ(p.compose, 0u);
        EXPECT_EQ(p.kept, 4u);
    }

    // A reset (new screen size, background) drops the picture even though the draws match;
    // it is composed again right away from the draws that were still.
    p = b.plan(draws(5, 4, 9), true, kScreen);
    EXPECT_EQ(p.compose, 4u);
    EXPECT_EQ(p.compose_from, 0u);
    EXPECT_TRUE(SDL_RectEmpty(&p.within));
    EXPECT_EQ(p.kept, 4u);

    // A draw beneath moves after resting twelve frames: the one under it is kept at once; it
    // and what is above it once it has been still twice as long as that rest (it may be
    // nodding), drawn onto the picture of the first.
    p = b.plan(draws(5, 1, 1), false, kScreen);
    EXPECT_EQ(p.compose, 1u);
    EXPECT_EQ(p.kept, 1u);
    unsigned still = 1;
    size_t from = 99;
    while (p.kept == 1 && still < 2 * Backdrop::kRestlessFrames) {
        p = b.plan(draws(5, 1, 1), false, kScreen);
        ++still;
        if (p.compose > 0) from = p.compose_from;
    }
    EXPECT_EQ(still, 2 * 12 + 1u);
    EXPECT_EQ(p.kept, 5u);
    EXPECT_EQ(from, 1u);

    // Fewer draws: the picture stood for more than there is; the three left make a new one.
    p = b.plan(draws(3, 1, 1), false, kScreen);
    EXPECT_EQ(p.compose, 3u);
    EXPECT_EQ(p.kept, 3u);
}

// Settling says, a frame ahead, that the next draw is about to go onto the picture (the
// renderer makes the picture's memory ready for it): onto an empty picture as a pan stops,
// onto a kept one as a card comes to rest on it; never while things move or once composed.
TEST(Backdrop, SettlingComesTheFrameBeforeADrawGoesOntoThePicture) {
    Backdrop b;
    struct Frames {
        std::vector<Blit> draws;
        bool settling;  // after each frame's plan
        size_t compose;  // in the first of them
        unsigned count = 1;
    };
    auto shifted = [](size_t n, float by) {
        std::vector<Blit> v = draws(n);
        for (Blit& d : v) d.dst.x += by;
        return v;
    };
    const unsigned rest = Backdrop::kRestlessFrames;  // long enough not to count as nodding
    const std::vector<Frames> frames = {
        {draws(3), false, 0},                // first seen
        {draws(3), true, 0},                 // the same once: composed next frame
        {draws(3), false, 3},                // composed
        {draws(3), false, 0, rest},          // kept, nothing above
        {shifted(3, 5), false, 0},           // a pan: everything moves
        {shifted(3, 6), false, 0},
        {shifted(3, 6), true, 0},            // it stops
        {shifted(3, 6), false, 3},           // composed from the bottom
        {shifted(3, 6), false, 0, rest},
        {draws(5), false, 0},                // panned back, two cards come
        {draws(5), true, 0},
        {draws(5), false, 5},
        {draws(5), false, 0, rest},
        {draws(6), false, 0},                // a card comes up on the kept picture
        {draws(6), true, 0},                 // resting once: it goes on (a copy first) next frame
        {draws(6), false, 6},
    };
    for (size_t i = 0; i < frames.size(); ++i)
        for (unsigned n = 0; n < frames[i].count; ++n) {
            Backdrop::Plan p = b.plan(frames[i].draws, false, kScreen);
            if (n == 0) {
                EXPECT_EQ(p.compose, frames[i].compose) << "row " << i;
            }
            EXPECT_EQ(b.settling(), frames[i].settling) << "row " << i << ", frame " << n;
        }
}

TEST(Backdrop, APictureThatMovesOnAndOffIsLeftOutSoThePictureIsNotRemadeEachBeat) {
    Backdrop b;
    // Draw 3 of 5 nods: one frame up every 20, as an arrow beckoning.
    int composed = 0;
    size_t kept = 0;
    for (int f = 0; f < 400; ++f) {
        Backdrop::Plan p = b.plan(draws(5, 3, f % 20 == 10 ? 5.0f : 0.0f), false, kScreen);
        composed += p.compose > 0 ? 1 : 0;
        kept = p.kept;
    }
    EXPECT_LE(composed, 3);
    EXPECT_EQ(kept, 3u);  // what lies beneath the nodding draw stays kept

    // Once it rests for good, it is kept again after a while.
    for (unsigned f = 0; f < Backdrop::kRestlessFrames + Backdrop::kStillFrames; ++f) kept = b.plan(draws(5), false, kScreen).kept;
    EXPECT_EQ(kept, 5u);
}

// A limb that has been still a long while, moves and stops somewhere new (a story freezing
// at its turning point) is kept once it has been still three frames; one that held a pose
// only briefly before moving on is kept once twice that rest has passed since it moved.
TEST(Backdrop, AThingThatStopsIsKeptAfterItsStillFramesOrTwiceItsLastRest) {
    for (unsigned hold : {Backdrop::kRestlessFrames + 10, 10u}) {
        Backdrop b;
        float at = 0;
        for (unsigned f = 0; f < hold; ++f) b.plan(draws(5), false, kScreen);  // still
        unsigned since = 0;  // frames since it started moving, this one included
        for (int f = 0; f < 10; ++f, ++since) b.plan(draws(5, 2, at += 1), false, kScreen);  // moves, and stops
        Backdrop::Plan p;
        do {
            p = b.plan(draws(5, 2, at), false, kScreen);
            ++since;
        } while (p.kept < 5 && since < 2 * Backdrop::kRestlessFrames);
        // The frame it got there was its first still one.
        EXPECT_EQ(since, hold > Backdrop::kRestlessFrames ? 10 + Backdrop::kStillFrames - 1 : 2 * hold + 1) << hold;
    }

    // One bobbing between two places, resting at each: left out from its first return.
    Backdrop bob;
    int composed = 0;
    size_t kept = 0;
    for (int f = 0; f < 300; ++f) {
        Backdrop::Plan p = bob.plan(draws(5, 2, (f / 6) % 2 ? 1.0f : 0.0f), false, kScreen);
        composed += p.compose > 0 ? 1 : 0;
        kept = p.kept;
    }
    EXPECT_LE(composed, 4);
    EXPECT_EQ(kept, 2u);
}

// When a draw the picture holds changes (a panel's piece popping up), the picture is drawn
// again only where it and those above it were, from the draws beneath, which stay; where a
// draw beneath is stretched (SDL stretches a clipped copy from another starting point) the
// picture is made again whole.
TEST(Backdrop, ADrawThePictureHoldsChangingIsDrawnAgainOnlyWhereItWas) {
    auto* picture = reinterpret_cast<SDL_Texture*>(0x1000);
    std::vector<Blit> v = draws(6);
    v[0].dst = {0, 0, 1000, 100};  // a sky under all of them
    v[0].texture = picture;
    v[0].texture_w = 1000;
    v[0].texture_h = 100;
    v[1].texture = picture;  // turned a quarter about its middle: 10 wide, 10 high still
    v[1].texture_w = v[1].texture_h = 10;
    v[1].degrees = 90;
    v[1].centre = {5, 5};
    auto settle = [&](Backdrop& b, const std::vector<Blit>& d) {  // long enough for a pop to be a one-off
        Backdrop::Plan p;
        for (unsigned f = 0; f < Backdrop::kRestlessFrames; ++f) p = b.plan(d, false, kScreen);
        return p.kept;
    };
    {
        Backdrop b;
        ASSERT_EQ(settle(b, v), 6u);
        std::vector<Blit> popped = v;
        popped[3].dst.y -= 5;  // pops up
        Backdrop::Plan p = b.plan(popped, false, kScreen);
        EXPECT_EQ(p.compose, 3u);
        EXPECT_EQ(p.compose_from, 0u);
        EXPECT_EQ(p.kept, 3u);
        // Where draws 3 to 5 were, as they were held, with the margin.
        EXPECT_EQ(p.within.x, 27);
        EXPECT_EQ(p.within.w, 30 + 6);
        EXPECT_EQ(p.within.y, 0);
        EXPECT_EQ(p.within.h, 13);
        // Once it rests, it and those above go onto the picture.
        b.plan(popped, false, kScreen);
        p = b.plan(popped, false, kScreen);
        EXPECT_EQ(p.compose_from, 3u);
        EXPECT_EQ(p.kept, 6u);

        // The top one goes: only where it was.
        popped.pop_back();
        p = b.plan(popped, false, kScreen);
        EXPECT_EQ(p.compose, 5u);
        EXPECT_EQ(p.within.x, 47);
        EXPECT_EQ(p.kept, 5u);
    }
    {
        // The sky is drawn stretched, a size it is not: all again.
        std::vector<Blit> stretched = v;
        stretched[0].texture_w = 500;
        Backdrop b;
        ASSERT_EQ(settle(b, stretched), 6u);
        stretched[4].tint.a = 100;
        Backdrop::Plan p = b.plan(stretched, false, kScreen);
        EXPECT_EQ(p.compose, 4u);
        EXPECT_TRUE(SDL_RectEmpty(&p.within));
    }
    {
        // Above it, draws added onto the kept picture: a copy of it from before them is kept,
        // and a change among them starts from that copy, put back only where the change is
        // (the draws between cut exactly).
        std::vector<Blit> stretched = v;
        stretched[0].texture_w = 500;
        std::vector<Blit> beneath(stretched.begin(), stretched.begin() + 4);
        Backdrop b;
        ASSERT_EQ(settle(b, beneath), 4u);
        Backdrop::Plan p;
        bool copied = false;
        for (unsigned f = 0; f < Backdrop::kStillFrames; ++f) {
            p = b.plan(stretched, false, kScreen);
            copied = copied || (p.copy && p.compose_from == 4);
        }
        EXPECT_TRUE(copied);
        EXPECT_EQ(p.kept, 6u);
        stretched[5].tint.a = 100;
        p = b.plan(stretched, false, kScreen);
        EXPECT_TRUE(p.from_copy);
        EXPECT_EQ(p.compose_from, 4u);
        EXPECT_EQ(p.compose, 5u);
        EXPECT_EQ(p.kept, 5u);
        SDL_Rect fifth = engine::sdl::touched(stretched[5], kScreen);
        EXPECT_TRUE(SDL_RectEquals(&p.within, &fifth));
        // A change beneath the copy: made again from nothing, of the two beneath the change.
        stretched[2].tint.a = 100;
        p = b.plan(stretched, false, kScreen);
        EXPECT_FALSE(p.from_copy);
        EXPECT_EQ(p.compose_from, 0u);
        EXPECT_TRUE(SDL_RectEmpty(&p.within));
        EXPECT_EQ(p.kept, 2u);
    }
    {
        // A stretched one beneath that does not reach into the part changes nothing.
        std::vector<Blit> aside = v;
        aside[2].texture = picture;
        aside[2].texture_w = 5;
        Backdrop b;
        ASSERT_EQ(settle(b, aside), 6u);
        aside[4].tint.a = 100;
        Backdrop::Plan p = b.plan(aside, false, kScreen);
        EXPECT_FALSE(SDL_RectEmpty(&p.within));
    }
    // A turned draw reaches as far as its turned corners.
    Blit bar;
    bar.dst = {100, 40, 40, 10};
    bar.centre = {20, 5};
    bar.degrees = 90;
    SDL_Rect r = engine::sdl::touched(bar, kScreen);
    EXPECT_TRUE(r.x <= 115 && r.x + r.w >= 125 && r.y <= 25 && r.y + r.h >= 65) << r.x << " " << r.y << " " << r.w << " " << r.h;
    EXPECT_LE(r.w, 10 + 8);
}

TEST(Backdrop, NeverKeepsParticlesNorAnythingAboveThem) {
    Backdrop b;
    std::vector<Blit> v = draws(4);
    v[2].particles = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.plan(v, false, kScreen).kept, i >= 2 ? 2u : 0u) << "frame " << i;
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
    for (Blit& d : frame) d.texture_w = d.texture_h = 10;  // at their own size
    for (int f = 0; f < 4; ++f) {
        frame[2].dst.w = 10.0f + static_cast<float>(f);  // the card keeps growing
        b.plan(frame, false, kScreen);
    }
    EXPECT_TRUE(b.holds_any({card, hill}));
    EXPECT_TRUE(b.holds_any({sky}));
    EXPECT_FALSE(b.holds_any({card}));
    EXPECT_FALSE(b.holds_any({}));

    // The hill's texture is released (a new one may get its address): the picture holds the
    // sky alone, drawn again where the hill and the card were; both go on again once still.
    frame[2].dst.w = 10;
    for (unsigned f = 0; f < Backdrop::kStillFrames; ++f) b.plan(frame, false, kScreen);
    b.released({hill});
    Backdrop::Plan p = b.plan(frame, false, kScreen);
    EXPECT_EQ(p.kept, 1u);
    EXPECT_EQ(p.compose, 1u);
    SDL_Rect hill_and_card = engine::sdl::touched(frame[1], kScreen), card_at = engine::sdl::touched(frame[2], kScreen);
    SDL_UnionRect(&hill_and_card, &card_at, &hill_and_card);
    EXPECT_TRUE(SDL_RectEquals(&p.within, &hill_and_card));
    for (unsigned f = 1; f < Backdrop::kStillFrames; ++f) p = b.plan(frame, false, kScreen);
    EXPECT_EQ(p.kept, 3u);
    b.forget();
    EXPECT_FALSE(b.holds_any({sky, hill}));
}

}  // namespace

// A sun low in the order pulsing every frame: once it has moved a while, the still draws
// above it are kept and it is left out, with those reaching it and those reaching them; it
// growing into a kept one lets go of that one; resting a while, it is kept again.
TEST(Backdrop, ADrawMovingBeneathStillOnesIsLeftOutWhenNoneKeptReachIt) {
    std::vector<Blit> v(6);
    v[0].dst = {0, 0, 1000, 100};  // ground under all
    v[1].dst = {100, 0, 10, 10};   // the sun
    v[2].dst = {300, 0, 10, 10};   // beside it
    v[3].dst = {98, 8, 10, 10};    // a cloud over the sun
    v[4].dst = {98, 20, 10, 10};   // over the cloud, clear of the sun
    v[5].dst = {500, 0, 10, 10};   // beside it
    auto sun = [&](float w) {
        v[1].dst.w = w;
        return v;
    };
    using Left = std::vector<size_t>;
    Backdrop b;
    Backdrop::Plan p;
    unsigned f = 0;
    for (; f + 1 < Backdrop::kMovingFrames; ++f) p = b.plan(sun(10.0f + static_cast<float>(f % 3)), false, kScreen);
    EXPECT_EQ(p.kept, 1u);
    p = b.plan(sun(10.0f + static_cast<float>(f++ % 3)), false, kScreen);
    EXPECT_EQ(p.compose_from, 1u);
    EXPECT_EQ(p.compose, 6u);
    EXPECT_EQ(p.kept, 6u);
    EXPECT_EQ(b.left_out(), (Left{1, 3, 4}));
    for (int i = 0; i < 30; ++i, ++f) p = b.plan(sun(10.0f + static_cast<float>(f % 3)), false, kScreen);
    EXPECT_EQ(p.compose, 0u);
    EXPECT_EQ(p.kept, 6u);

    // It grows into the draw beside it: the picture is drawn again where that one and those
    // above it were, and then holds those still clear of the sun.
    p = b.plan(sun(205), false, kScreen);
    EXPECT_EQ(p.kept, 2u);
    EXPECT_EQ(p.within.x, 297);
    EXPECT_EQ(b.left_out(), (Left{1}));
    p = b.plan(sun(206), false, kScreen);
    EXPECT_EQ(p.kept, 6u);
    EXPECT_EQ(b.left_out(), (Left{1, 2, 3, 4}));

    // It rests: kept again, and all above it with it.
    for (unsigned i = 0; i < Backdrop::kRestlessFrames + Backdrop::kStillFrames; ++i) p = b.plan(sun(206), false, kScreen);
    EXPECT_EQ(p.kept, 6u);
    EXPECT_TRUE(b.left_out().empty());

    // Particles above it end what is kept there, as they do beneath.
    v[4].particles = true;
    for (unsigned i = 0; i < Backdrop::kMovingFrames + 5; ++i) p = b.plan(sun(10.0f + static_cast<float>(i % 3)), false, kScreen);
    EXPECT_EQ(p.kept, 3u);
    EXPECT_EQ(b.left_out(), (Left{1}));
}
