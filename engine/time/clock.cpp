/*
 * Turns each frame's duration into a clamped real step and a scaled game step, then adds both to
 * the running totals.
 */
#include "engine/time/clock.h"

#include <algorithm>

namespace engine {

void Clock::advance(double real_seconds) {
    real_step_ = std::clamp(real_seconds, 0.0, kMaxRealStep);
    game_step_ = real_step_ * time_scale_;
    real_time_ += real_step_;
    game_time_ += game_step_;
    ++frame_count_;
}

void Clock::set_time_scale(double scale) {
    time_scale_ = std::max(0.0, scale);
    if (on_time_scale) on_time_scale(time_scale_);
}

}  // namespace engine
