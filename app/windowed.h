// Windowed play on SDL2: a real window, real time, mouse, touch and keys.
//
// A `WindowedGame` is one open window and its game; `step()` plays one frame of it. The
// desktop drives it from a `while` loop that paces itself to the frame rate; a browser
// drives it from its animation-frame callback, which paces it already.
#pragma once

#include <SDL.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"

namespace app {

class WindowedGame {
public:
    // Opens the window and loads the first scene; on failure `error()` says why.
    explicit WindowedGame(const Options& options);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Takes this frame's events, advances the game by the real time since the last step
    // and shows the frame. False once the game is over (window closed, quit, --frames).
    bool step();
    // Seconds a paced loop waits after a step to keep the game's frame rate.
    double pause_after_step() const;

    engine::Runtime& runtime() { return *runtime_; }

    // Ends the process once play is over, without taking the game down piece by piece:
    // saved progress is already on disk (every save is flushed when made), so only the trace
    // file and the sound device are closed; the pictures, the rasteriser threads (which may
    // be making pictures ahead of their first draw), the window and the libraries are left to
    // the system, which frees them at once.
    [[noreturn]] void exit_now(int code);

private:
    void handle(const SDL_Event& e);
    // A window point in the game's view (which bars may inset from the window's corner).
    engine::Vec2 in_view(float x, float y) const;

    const Options options_;
    std::string error_;
    bool sdl_ = false;
    bool running_ = true;
    std::unique_ptr<engine::Runtime> runtime_;
    std::ofstream trace_file_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    std::vector<std::pair<double, std::string>> shots_;
    Uint64 last_ = 0;
    Uint64 step_began_ = 0;
    long frames_ = 0;
    engine::Vec2 window_size_{};
    engine::FramedView view_{};  // the part of the window the game shows
    std::optional<SDL_FingerID> finger_;  // the finger working the buttons
};

// Plays until the window closes or the game quits, then ends the process (exit_now); returns
// only when the window or the first scene cannot be opened, with the exit code.
int run_windowed(const Options& options);

}  // namespace app
