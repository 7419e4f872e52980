// Clock: real time, game time (real time scaled by the global time scale), the frame's two
// steps and the frame count. Advanced once per frame by the Runtime.
#pragma once

#include <functional>

namespace engine {

class Clock {
public:
    // A frame's real step is capped so that a stall (debugger, window drag) does not make
    // the game leap.
    static constexpr double kMaxRealStep = 0.1;

    // Starts a new frame that lasted `real_seconds` of real time.
    void advance(double real_seconds);

    double real_time() const { return real_time_; }   // seconds since start, unscaled
    double game_time() const { return game_time_; }   // seconds since start, scaled
    double real_step() const { return real_step_; }   // this frame's real seconds
    double game_step() const { return game_step_; }   // this frame's game seconds
    long frame_count() const { return frame_count_; } // frames since start; the first is 1

    double time_scale() const { return time_scale_; }
    // 0 freezes game time; negative values are taken as 0.
    void set_time_scale(double scale);

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    // Told of every time-scale write (for the trace).
    std::function<void(double)> on_time_scale;

private:
    double real_time_ = 0, game_time_ = 0, real_step_ = 0, game_step_ = 0;
    long frame_count_ = 0;
    double time_scale_ = 1;
    int target_frame_rate_ = 60;
};

}  // namespace engine
