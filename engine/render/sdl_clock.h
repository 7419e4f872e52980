// Milliseconds since a reading of SDL's performance counter: the renderer's diagnostics
// (FORESIGHT_PICTURE_WAITS, FORESIGHT_BACKDROP_LOG) time their waits and compositions with it.
#pragma once

#include <SDL.h>

namespace engine::sdl {

inline double ms_since(Uint64 counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace engine::sdl
