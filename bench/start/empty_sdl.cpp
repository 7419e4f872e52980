// The smallest SDL program that shows a frame: a window and a renderer, one clear, one
// present, exit. The anchor the game's cold start is measured against (cold_start.sh).
//
//   bench_empty_sdl [software|default] [WxH]
//
// software: SDL's software renderer on a plain window surface, as the game draws in software;
// default: whatever SDL itself chooses for an accelerated, vsynced renderer.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool software = argc > 1 && std::strcmp(argv[1], "software") == 0;
    int w = 1280, h = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "size must look like 1280x720, got '%s'\n", argv[2]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1,
                                         software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 246, 239, 227, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) std::fprintf(stderr, "RENDER: %s\n", info.name);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
