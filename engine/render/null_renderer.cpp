/*
 * Fits a view of limited aspect ratio into a window, and saves a plain black PNG as the headless
 * renderer's screenshot.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/renderer.h"

#include <cmath>

namespace engine {

FramedView framed_view(Vec2 window) {
    constexpr float kNarrowest = 4.0f / 3, kWidest = 21.0f / 9;
    // Keeps the divisions below away from a zero height.
    if (window.x <= 0 || window.y <= 0) return {{0, 0}, window};
    Vec2 size = window;
    // A 1000x1000 window is too narrow, so the view becomes 1000x750, placed 125 down.
    if (window.x / window.y < kNarrowest) size.y = std::round(window.x / kNarrowest);
    if (window.x / window.y > kWidest) size.x = std::round(window.y * kWidest);
    return {{std::floor((window.x - size.x) / 2), std::floor((window.y - size.y) / 2)}, size};
}

bool NullRenderer::capture_png(const std::filesystem::path& file, Vec2 screen_size) {
    // An empty screen still gives a one-pixel image.
    int w = std::max(1, static_cast<int>(screen_size.x)), h = std::max(1, static_cast<int>(screen_size.y));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
