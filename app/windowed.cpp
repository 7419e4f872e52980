#include "app/windowed.h"

#include <SDL.h>

#include <fstream>
#include <iostream>

#include "app/game_setup.h"
#include "app/headless.h"
#include "engine/audio/sdl_mixer.h"
#include "engine/render/renderer.h"

namespace app {

int run_windowed(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "foresight: no display (" << SDL_GetError() << "); try --headless\n";
        return 2;
    }
    register_all_types();
    engine::Runtime rt(options.runtime);
    std::ofstream trace_file;
    if (!options.trace.empty()) {
        trace_file.open(options.trace);
        if (!trace_file) {
            std::cerr << "foresight: cannot write the trace file " << options.trace << "\n";
            SDL_Quit();
            return 2;
        }
        // Flushed a line at a time, so a test can read the trace while the game runs.
        rt.trace().add_sink([&](const nlohmann::json& ev) { trace_file << ev.dump() << std::endl; });
    }
    engine::Vec2 size = rt.screen_size();
    SDL_Window* window = SDL_CreateWindow("Foresight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                                          static_cast<int>(size.y), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "foresight: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 2;
    }
    std::unique_ptr<engine::Renderer> renderer = engine::make_sdl_renderer(window);
    renderer->set_asset_root(rt.assets().root());
    rt.set_renderer(renderer.get());
    // Rate and share open their https links in the desktop's browser.
    rt.platform().link_opener = [](const std::string& url) { return engine::open_with_desktop(url); };
    try {
        load_first_scene(options, rt, 1.0 / 60);
    } catch (const std::exception& e) {
        std::cerr << "foresight: " << e.what() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 2;
    }
    rt.set_mixer(engine::make_sdl_mixer(rt.assets().root()));  // after the load: first-scene sounds start on the first frame

    auto shots = options.screenshots;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    long frames = 0;
    while (running && !rt.quit_requested() && !(options.frames && frames >= *options.frames)) {
        ++frames;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        rt.set_screen_size({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        rt.input().queue_tap_at({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    break;
                case SDL_FINGERDOWN: {
                    engine::Vec2 s = rt.screen_size();
                    rt.input().queue_tap_at({e.tfinger.x * s.x, e.tfinger.y * s.y});
                    break;
                }
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    switch (e.key.keysym.sym) {
                        case SDLK_ESCAPE:
                        case SDLK_AC_BACK: rt.input().queue_key(engine::Key::Back); break;
                        case SDLK_SPACE: rt.input().queue_key(engine::Key::Space); break;
                        case SDLK_RETURN:
                        case SDLK_KP_ENTER: rt.input().queue_key(engine::Key::Enter); break;
                        case SDLK_1:
                        case SDLK_KP_1: rt.input().queue_key(engine::Key::Choice1); break;
                        case SDLK_2:
                        case SDLK_KP_2: rt.input().queue_key(engine::Key::Choice2); break;
                        case SDLK_F11: {
                            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                            break;
                        }
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        rt.frame(dt);
        for (auto it = shots.begin(); it != shots.end();) {
            if (rt.clock().real_time() + 1e-9 >= it->first) {
                if (renderer->capture_png(it->second, rt.screen_size())) rt.trace().emit("screenshot", {{"path", it->second}});
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
        int fps = rt.clock().target_frame_rate() > 0 ? rt.clock().target_frame_rate() : 60;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
        double budget = 1.0 / fps - spent;
        if (budget > 0.001) SDL_Delay(static_cast<Uint32>(budget * 1000));
    }
    rt.set_renderer(nullptr);
    rt.set_mixer(std::make_unique<engine::NullMixer>());  // close the device before SDL_Quit
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace app
