/*
 * Plays one game in an SDL window. The constructor builds the runtime, window, renderer and mixer
 * in that order; step() then turns SDL events into queued input, advances the game by measured
 * time and takes the screenshots that are due. Pointer positions are moved from window coordinates
 * into the game's view, which is framed anew when the window changes size. A failure during
 * construction leaves its message in error_, and step() plays nothing while one is set.
 * run_windowed paces the steps and finishes through exit_now, which skips the destructor.
 */
#include "app/windowed.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/game_setup.h"
#include "app/headless.h"
#include "engine/audio/sdl_mixer.h"

namespace app {

// An early return still leaves an object whose destructor runs, so sdl_, window_ and runtime_
// record how far the setup got.
WindowedGame::WindowedGame(const Options& options) : options_(options), shots_(options.screenshots) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display (") + SDL_GetError() + "); try --headless";
        return;
    }
    sdl_ = true;
    register_all_types();
    runtime_ = std::make_unique<engine::Runtime>(options_.runtime);
    engine::Runtime& rt = *runtime_;
    if (!options_.trace.empty()) {
        trace_file_.open(options_.trace);
        if (!trace_file_) {
            error_ = "cannot write the trace file " + options_.trace;
            return;
        }
        // Flushed a line at a time, so a test can read the trace while the game runs.
        rt.trace().add_sink([this](const nlohmann::json& ev) { trace_file_ << ev.dump() << std::endl; });
    }
    engine::Vec2 size = rt.screen_size();
    window_size_ = size;
    view_ = engine::framed_view(size);
    // The window opens at the size the runtime asked for, while the game lays itself out for the
    // framed view, which may be smaller.
    if (view_.size.x != size.x || view_.size.y != size.y) rt.set_screen_size(view_.size);
    window_ = SDL_CreateWindow("Foresight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                               static_cast<int>(size.y), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    // Small enough for a phone-sized window, large enough that buttons stay tappable.
    SDL_SetWindowMinimumSize(window_, 480, 360);
    renderer_ = engine::make_sdl_renderer(window_, {.background_pictures = true});
    renderer_->use_assets(rt.assets());
    rt.set_renderer(renderer_.get());
    // Rate and share open their https links in the desktop's browser.
    rt.platform().link_opener = [](const std::string& url) { return engine::open_with_desktop(url); };
    try {
        load_first_scene(options_, rt, 1.0 / 60);
    } catch (const std::exception& e) {
        // A scene that throws while loading becomes an ordinary setup error, so run_windowed
        // prints it and returns 2.
        error_ = e.what();
        return;
    }
    rt.set_mixer(engine::make_sdl_mixer(rt.assets().root()));  // after the load: first-scene sounds start on the first frame
    // Read last, so the time spent loading does not count towards the first step's dt.
    last_ = SDL_GetPerformanceCounter();
}

WindowedGame::~WindowedGame() {
    if (runtime_) {
        // The runtime was given only a raw pointer, so it must let go of the renderer before
        // renderer_ is reset below.
        runtime_->set_renderer(nullptr);
        runtime_->set_mixer(std::make_unique<engine::NullMixer>());  // close the device before SDL_Quit
    }
    // The renderer goes before the window it was made for. The runtime is reset by hand because
    // trace_file_ is declared after it and would otherwise be destroyed first, while the trace
    // sink still refers to it.
    renderer_.reset();
    runtime_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

// std::_Exit runs no destructors or exit handlers and need not flush streams, so whatever must
// reach the disk or terminal is closed or flushed first.
void WindowedGame::exit_now(int code) {
    if (runtime_) runtime_->set_mixer(std::make_unique<engine::NullMixer>());
    if (trace_file_.is_open()) trace_file_.close();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

// With the view's origin at (100, 0), a click at window x 130 becomes 30. Nothing is clamped: a
// click on the left bar at x 40 gives -60.
engine::Vec2 WindowedGame::in_view(float x, float y) const { return {x - view_.origin.x, y - view_.origin.y}; }

void WindowedGame::handle(const SDL_Event& e) {
    engine::Runtime& rt = *runtime_;
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The whole window's size is kept beside the view because finger positions are
                // fractions of the window, not of the view.
                window_size_ = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
                view_ = engine::framed_view(window_size_);
                rt.set_screen_size(view_.size);
            }
            break;
        // Buttons fire on release over the button pressed; touch-made mouse events are
        // skipped, the finger events stand for them.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                engine::Vec2 p = in_view(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) rt.input().queue_press_at(p);
                else rt.input().queue_release_at(p);
            }
            break;
        case SDL_MOUSEMOTION:
            // Only drags with the left button held are passed on; plain hovering queues nothing.
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                rt.input().queue_move_to(in_view(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger works the buttons: the first down, until it lifts.
            if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
            // Other fingers are ignored while one is held. If the first lifts while a second stays
            // down, the second still does nothing, since only a new finger-down sets finger_.
            if (!finger_ || *finger_ != e.tfinger.fingerId) break;
            // SDL gives touches as fractions from 0 to 1: x 0.5 in a 1280-wide window is 640,
            // before the view's origin is taken off.
            engine::Vec2 p = in_view(e.tfinger.x * window_size_.x, e.tfinger.y * window_size_.y);
            if (e.type == SDL_FINGERDOWN) rt.input().queue_press_at(p);
            else if (e.type == SDL_FINGERMOTION) rt.input().queue_move_to(p);
            else {
                rt.input().queue_release_at(p);
                finger_.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key queues one press, not a stream of them.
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
                    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    break;
                }
                default: break;
            }
            break;
        default: break;
    }
}

bool WindowedGame::step() {
    if (!ok() || !running_) return false;
    engine::Runtime& rt = *runtime_;
    // Tested before the count goes up, so a limit of 2 plays two frames and the third call returns
    // false.
    if (rt.quit_requested() || (options_.frames && frames_ >= *options_.frames)) return false;
    ++frames_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // A close event found in the queue ends play here, before another frame is run.
    if (!running_) return false;

    step_began_ = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(step_began_ - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = step_began_;
    rt.frame(dt);
    for (auto it = shots_.begin(); it != shots_.end();) {
        // The tiny margin lets a shot fire on the frame whose clock sum lands a rounding error
        // short of its time. A due shot is erased whether or not the capture worked, so it is
        // tried once, and the trace names only pictures that were written.
        if (rt.clock().real_time() + 1e-9 >= it->first) {
            if (renderer_->capture_png(it->second, rt.screen_size())) rt.trace().emit("screenshot", {{"path", it->second}});
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

// Gives the frame's share of a second less the time used since step_began_: at 60 fps with 5 ms
// spent, about 11.7 ms. The result is negative when the frame overran, and 60 fps stands in when
// no target rate is set.
double WindowedGame::pause_after_step() const {
    int fps = runtime_ && runtime_->clock().target_frame_rate() > 0 ? runtime_->clock().target_frame_rate() : 60;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - step_began_) / static_cast<double>(SDL_GetPerformanceFrequency());
    return 1.0 / fps - spent;
}

int run_windowed(const Options& options) {
    WindowedGame game(options);
    if (!game.ok()) {
        std::cerr << "foresight: " << game.error() << "\n";
        return 2;
    }
    while (game.step()) {
        double pause = game.pause_after_step();
        // SDL_Delay takes whole milliseconds, so 11.7 ms waits 11, and a pause of 1 ms or less is
        // skipped.
        if (pause > 0.001) SDL_Delay(static_cast<Uint32>(pause * 1000));
    }
    game.exit_now(0);
}

}  // namespace app
