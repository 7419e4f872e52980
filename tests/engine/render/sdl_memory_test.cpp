// What the SDL renderer's pictures hold on to: a scene left behind lets its pictures go at
// once, and pictures not drawn lately go within a budget, without being released and made
// again while they are still drawn.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/visual.h"
#include "engine/io/assets.h"
#include "engine/render/sdl_sprite_cache.h"

using namespace engine;

namespace {

class SdlMemoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (sdl_ok_) SDL_Quit();
    }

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

    inline static bool sdl_ok_ = false;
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
    ASSERT_NE(cache.get(a, 200, 200, nullptr), nullptr);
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

}  // namespace
