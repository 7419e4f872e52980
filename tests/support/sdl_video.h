// A test suite that draws with SDL's software renderer on SDL's dummy video driver, so it
// needs no display: video is started once for the suite and stopped after it, and a test
// skips (`if (!sdl_ok_) GTEST_SKIP() …`) where it could not start.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

template <class Base = ::testing::Test>
class SdlVideoSuite : public Base {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        sdl_ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (sdl_ok_) SDL_Quit();
    }
    static inline bool sdl_ok_ = false;
};
