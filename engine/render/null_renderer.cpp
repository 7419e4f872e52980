#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/renderer.h"

namespace engine {

bool NullRenderer::capture_png(const std::filesystem::path& file, Vec2 screen_size) {
    int w = std::max(1, static_cast<int>(screen_size.x)), h = std::max(1, static_cast<int>(screen_size.y));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
