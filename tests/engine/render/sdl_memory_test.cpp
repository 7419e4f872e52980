// What the SDL renderer's pictures hold on to: a scene left behind lets its pictures go at
// once, and pictures not drawn lately go within a budget, without being released and made
// again while they are still drawn.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/visual.h"
#include "engine/io/assets.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_turns.h"
#include "support/sdl_video.h"

using namespace engine;

namespace {

class SdlMemoryTest : public SdlVideoSuite<> {
protected:
    void SetUp() override {
        if (!sdl_ok_) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        window_ = SDL_CreateWindow("memory", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() / ("foresight-memory-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sprites");
        for (const char* name : {"a", "b", "c", "d"})
            std::ofstream(dir_ / "sprites" / (std::string(name) + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
                << R"(<circle cx="50" cy="50" r="40" fill="#)" << (name[0] == 'a' ? "ff0000" : "00ff00") << R"("/></svg>)";
        assets_ = std::make_unique<Assets>(dir_);
    }

    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    static Sprite sprite(const char* name) { return Sprite{std::string("sprites/") + name + ".svg", {1, 1}, {0.5f, 0.5f}}; }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<Assets> assets_;
};

// A scene replaced: the pictures only the old scene drew go at once; one the new scene draws
// too stays, and is not made again.
TEST_F(SdlMemoryTest, ASceneLeftBehindReleasesItsPictures) {
    sdl::SpriteCache cache(renderer_);
    cache.set_assets(assets_.get());
    Sprite a = sprite("a"), b = sprite("b"), shared = sprite("c");
    ASSERT_NE(cache.get(a, 120, 120, nullptr), nullptr);
    ASSERT_NE(cache.get(b, 300, 300, nullptr), nullptr);
    const sdl::SpritePicture* kept = cache.get(shared, 50, 50, nullptr);
    ASSERT_NE(kept, nullptr);
    cache.end_frame();
    size_t rasterised = cache.rasterised_pixels();

    cache.release_all_but({"sprites/c.svg", "sprites/d.svg"});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.released(), 2u);
    EXPECT_EQ(cache.get(shared, 50, 50, nullptr), kept);
    EXPECT_EQ(cache.rasterised_pixels(), rasterised);
}

// Under a budget smaller than one frame's pictures, what is drawn every frame, or comes back
// within a second, is never released and made again; what is not drawn lately goes, and a
// zoom's trail of sizes goes soon after the zoom passes them.
TEST_F(SdlMemoryTest, UnderASmallBudgetNothingDrawnIsMadeAgain) {
    sdl::SpriteCache cache(renderer_);
    cache.set_assets(assets_.get());
    cache.set_screen(64, 64);  // a budget of four such screens, 64 kB: less than one frame's pictures
    Sprite a = sprite("a"), b = sprite("b"), now_and_then = sprite("c"), zoomed = sprite("d");
    auto frame = [&](int f, bool draw_b) {
        ASSERT_NE(cache.get(a, 120, 120, nullptr), nullptr);
        if (draw_b) {
            ASSERT_NE(cache.get(b, 100, 100, nullptr), nullptr);
        }
        if (f % 40 == 0) {
            ASSERT_NE(cache.get(now_and_then, 80, 80, nullptr), nullptr);
        }
        cache.end_frame();
    };
    frame(0, true);
    const size_t made = cache.rasterised_pixels();
    for (int f = 1; f < 400; ++f) frame(f, true);
    EXPECT_EQ(cache.rasterised_pixels(), made);
    EXPECT_EQ(cache.released(), 0u);
    EXPECT_EQ(cache.size(), 3u);

    for (int f = 400; f < 520; ++f) frame(f, false);  // b no longer drawn: gone within two seconds
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.released(), 1u);

    // A zoom, then a hold: the sizes it passed go within a fraction of a second.
    for (int f = 0; f < 60; ++f) {
        ASSERT_NE(cache.get(zoomed, 60.0f + 2 * f, 60.0f + 2 * f, nullptr), nullptr);
        frame(520 + f, false);
    }
    for (int f = 0; f < 30; ++f) {
        ASSERT_NE(cache.get(zoomed, 180, 180, nullptr), nullptr);
        frame(580 + f, false);
    }
    EXPECT_EQ(cache.size(), 3u);  // a, now and then, and the zoomed sprite at its last size
    EXPECT_EQ(cache.get(zoomed, 180, 180, nullptr)->width, 180);
}

// Pictures made ahead share the budget: made while there is room, and when the drawn ones
// fill it, all but a floor of those not drawn yet go, and are not made again while it is full.
TEST_F(SdlMemoryTest, PicturesMadeAheadShareTheBudget) {
    sdl::SpriteCache cache(renderer_, 2);
    cache.set_assets(assets_.get());
    cache.set_screen(64, 64);  // a budget of 64 kB, a floor of 20 kB for pictures made ahead
    Sprite a = sprite("a"), b = sprite("b"), c = sprite("c"), d = sprite("d");
    for (const Sprite* s : {&b, &c, &d}) EXPECT_TRUE(cache.warm(*s, 60, 60, nullptr));  // 14 kB each, room for all
    cache.finish();
    EXPECT_EQ(cache.size(), 3u);
    for (int f = 0; f < 3; ++f) {
        ASSERT_NE(cache.get(a, 120, 120, nullptr), nullptr);  // 56 kB drawn every frame
        cache.end_frame();
    }
    EXPECT_EQ(cache.size(), 2u);  // a, and one made ahead within the floor
    EXPECT_EQ(cache.warm_released(), 2u);
    EXPECT_FALSE(cache.warm(b, 60, 60, nullptr) && cache.warm(c, 60, 60, nullptr) && cache.warm(d, 60, 60, nullptr));
    cache.finish();
    EXPECT_EQ(cache.size(), 2u);
}

// Two objects drawing a sprite at one new size in the same frame (a backdrop and its mirrored
// copy): the size settles into one exact picture, and the second draw makes no step of its
// own meanwhile.
TEST_F(SdlMemoryTest, TwoDrawsOfANewSizeMakeOnePicture) {
    sdl::SpriteCache cache(renderer_, 0);
    cache.set_assets(assets_.get());
    cache.set_screen(64, 64);  // every picture here is large: old sizes go before new ones are made
    cache.set_gather(true);
    Sprite z = sprite("a");
    auto draw_twice = [&](float side) {
        const sdl::SpritePicture* first = cache.get(z, side, side, nullptr);
        const sdl::SpritePicture* second = cache.get(z, side, side, nullptr);
        if (cache.wanted()) {
            cache.wait_wanted();
            first = cache.get(z, side, side, nullptr);
            second = cache.get(z, side, side, nullptr);
        }
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        cache.end_frame();
        return first ? first->width : 0;
    };
    draw_twice(100);
    bool settled = false;
    for (int f = 0; f < 12 && !settled; ++f) {
        const size_t before = cache.rasterised_pixels();
        settled = draw_twice(150) == 150;
        if (settled) {
            EXPECT_EQ(cache.rasterised_pixels() - before, 150u * 150u);
        }
    }
    EXPECT_TRUE(settled);
    EXPECT_EQ(cache.size(), 1u);
}

// A sprite drawn wider than its file's shape is made fit to its width; when the size it
// settles at has a step's width (a sky held at the renderer's longest side), the step picture
// is that size's picture byte for byte, and is kept as it instead of being made again.
TEST_F(SdlMemoryTest, ASettledSizeOnAStepsSideKeepsTheStep) {
    Sprite a = sprite("a");
    auto pixels = [&](const sdl::SpritePicture* p) {
        std::vector<Uint8> out;
        void* data = nullptr;
        int pitch = 0;
        if (!p || !p->texture || SDL_LockTexture(p->texture, nullptr, &data, &pitch) != 0) return out;
        out.assign(static_cast<Uint8*>(data), static_cast<Uint8*>(data) + static_cast<size_t>(pitch) * p->height);
        SDL_UnlockTexture(p->texture);
        return out;
    };
    sdl::SpriteCache cache(renderer_, 0);
    cache.set_trim(false);  // rasters whole, compared byte for byte
    cache.set_assets(assets_.get());
    ASSERT_NE(cache.get(a, 100, 100, nullptr), nullptr);
    cache.end_frame();
    const sdl::SpritePicture* step = cache.get(a, 512, 200, nullptr);  // a quarter-octave step: 512 wide
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->width, 512);
    SDL_Texture* step_texture = step->texture;
    cache.end_frame();
    const size_t made = cache.rasterised_pixels();
    const sdl::SpritePicture* held = nullptr;
    for (unsigned f = 0; f < 2 * sdl::SpriteCache::kSettleFrames; ++f) {
        held = cache.get(a, 512, 200, nullptr);
        ASSERT_NE(held, nullptr);
        cache.end_frame();
    }
    EXPECT_EQ(held->texture, step_texture);
    EXPECT_EQ(cache.rasterised_pixels(), made);

    sdl::SpriteCache fresh(renderer_, 0);  // the same size made at once, as the exact picture
    fresh.set_trim(false);  // its raster whole, byte for byte
    fresh.set_assets(assets_.get());
    const sdl::SpritePicture* exact = fresh.get(a, 512, 200, nullptr);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->width, held->width);
    EXPECT_EQ(exact->height, held->height);
    const std::vector<Uint8> want = pixels(exact);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(want == pixels(held));
}

// Turned pictures: one drawn every frame is kept and not turned again; large ones not drawn
// in the last frame go at once, small ones after a second.
TEST_F(SdlMemoryTest, TurnedPicturesNotDrawnLatelyGo) {
    sdl::Turns turns(renderer_);
    const SDL_Point kScreen{1920, 1080};  // each picture smaller than it: made whole
    auto texture = [&](int side) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side, side);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture *big = texture(800), *other = texture(800), *small = texture(100);
    ASSERT_TRUE(big && other && small);
    auto blit = [](SDL_Texture* t, int side) {
        sdl::Blit b;
        b.texture = t;
        b.texture_w = b.texture_h = side;
        b.dst = {10, 10, static_cast<float>(side), static_cast<float>(side)};
        b.centre = {side / 2.0f, side / 2.0f};
        b.degrees = 30;
        return b;
    };
    const sdl::Blit a = blit(big, 800), b = blit(other, 800), c = blit(small, 100);
    for (int f = 0; f < 5; ++f) {
        for (const sdl::Blit* x : {&a, &b, &c}) ASSERT_NE(turns.get(*x, kScreen), nullptr);
        turns.end_frame();
    }
    EXPECT_EQ(turns.size(), 3u);
    EXPECT_EQ(turns.turned(), 3u);  // each turned once, then kept

    for (int f = 0; f < 3; ++f) {  // only the first drawn: the other large one goes, the small one stays
        ASSERT_NE(turns.get(a, kScreen), nullptr);
        turns.end_frame();
    }
    EXPECT_EQ(turns.size(), 2u);
    for (int f = 0; f < 70; ++f) {
        ASSERT_NE(turns.get(a, kScreen), nullptr);
        turns.end_frame();
    }
    EXPECT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns.turned(), 3u);
    for (SDL_Texture* t : {big, other, small}) SDL_DestroyTexture(t);
}

}  // namespace
