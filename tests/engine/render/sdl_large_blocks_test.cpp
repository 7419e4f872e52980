// SDL's large blocks: a block made ready on another thread is what the next picture of its
// size takes, zeroed; large blocks keep their bytes when moved and go back when freed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/render/sdl_large_blocks.h"

namespace engine {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
TEST(LargeBlocks, APictureTakesTheBlockMadeReadyForItAndLargeBlocksKeepTheirBytes) {
    sdl::large_blocks::install();
    constexpr int kW = 2048, kH = 1024;
    constexpr size_t kBytes = static_cast<size_t>(kW) * kH * 4;
    // Blocks made ready for other tests' pictures and not taken go back within a second or two.
    for (int i = 0; i < 400 && sdl::large_blocks::ready_bytes() > 0; ++i) SDL_Delay(10);
    const size_t before = sdl::large_blocks::ready_bytes();
    ASSERT_EQ(before, 0u);
    std::thread([&] { sdl::large_blocks::prepare(kBytes); }).join();
    EXPECT_GT(sdl::large_blocks::ready_bytes(), before);
    // A texture's surface of that size, made on this thread, takes it; SDL clears it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(sdl::large_blocks::ready_bytes(), before);
    const auto* px = static_cast<const Uint32*>(s->pixels);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[static_cast<size_t>(kW) * kH - 1], 0u);
    SDL_FreeSurface(s);
    // A block made ready reads as zeros to a calloc too.
    std::thread([&] { sdl::large_blocks::prepare(kBytes); }).join();
    auto* zeros = static_cast<unsigned char*>(SDL_calloc(1, kBytes));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(sdl::large_blocks::ready_bytes(), before);
    for (size_t at = 0; at < kBytes; at += 4093) ASSERT_EQ(zeros[at], 0) << at;
    // Asked for from this thread, made on the blocks' own: the next picture of its size waits
    // for it (asked for, or being made) rather than mapping a second block beside it, which
    // would leave the first waiting to be taken.
    for (int round = 0; round < 4; ++round) {
        sdl::large_blocks::prepare_elsewhere(kBytes);
        if (round > 0) SDL_Delay(round - 1);  // at once, then while it is most likely being made
        SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(sdl::large_blocks::ready_bytes(), before) << round;
        SDL_FreeSurface(made);
    }
    // Moved larger, then smaller than large: the bytes stay.
    for (size_t at = 0; at < kBytes; at += 4093) zeros[at] = static_cast<unsigned char>(at * 7);
    for (size_t at = 0; at < 1000; ++at) zeros[at] = static_cast<unsigned char>(at * 3 + 1);
    auto* grown = static_cast<unsigned char*>(SDL_realloc(zeros, 2 * kBytes));
    ASSERT_NE(grown, nullptr);
    for (size_t at = 4093; at < kBytes; at += 4093) ASSERT_EQ(grown[at], static_cast<unsigned char>(at * 7)) << at;
    auto* shrunk = static_cast<unsigned char*>(SDL_realloc(grown, 1000));
    ASSERT_NE(shrunk, nullptr);
    for (size_t at = 0; at < 1000; ++at) ASSERT_EQ(shrunk[at], static_cast<unsigned char>(at * 3 + 1)) << at;
    SDL_free(shrunk);
    // With none ready, a fresh block on this thread reads as zeros too.
    auto* fresh = static_cast<unsigned char*>(SDL_calloc(1, kBytes));
    ASSERT_NE(fresh, nullptr);
    for (size_t at = 0; at < kBytes; at += 4093) ASSERT_EQ(fresh[at], 0) << at;
    SDL_free(fresh);
    // Small blocks go to SDL's own allocator, as before.
    void* small = SDL_malloc(100);
    ASSERT_NE(small, nullptr);
    SDL_free(small);
}

// A zoom's sky, road and figures (the smallest 3.5 MB) finished side by side: each gets its
// block ready, and each texture takes its own.
TEST(LargeBlocks, TheLargePicturesOfAZoomInFlightTogetherEachGetABlockReady) {
    sdl::large_blocks::install();
    for (int i = 0; i < 400 && sdl::large_blocks::ready_bytes() > 0; ++i) SDL_Delay(10);
    ASSERT_EQ(sdl::large_blocks::ready_bytes(), 0u);
    const SDL_Point sizes[] = {{4096, 1646}, {4096, 703}, {2360, 944}, {2360, 944}, {1490, 596}};
    size_t wanted = 0;
    for (const SDL_Point& p : sizes) {
        const size_t bytes = static_cast<size_t>(p.x) * p.y * 4;
        wanted += bytes;
        std::thread([&] { sdl::large_blocks::prepare(bytes); }).join();
    }
    EXPECT_GE(sdl::large_blocks::ready_bytes(), wanted);
    std::vector<SDL_Surface*> taken;
    for (const SDL_Point& p : sizes) {
        const size_t ready = sdl::large_blocks::ready_bytes();
        taken.push_back(SDL_CreateRGBSurfaceWithFormat(0, p.x, p.y, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_NE(taken.back(), nullptr);
        EXPECT_LT(sdl::large_blocks::ready_bytes(), ready) << p.x << "x" << p.y;
    }
    EXPECT_EQ(sdl::large_blocks::ready_bytes(), 0u);
    for (SDL_Surface* s : taken) SDL_FreeSurface(s);
}
#endif

}  // namespace
}  // namespace engine
