// Input of one frame: the keys that went down and the taps that landed. Back ends (the
// window, the headless script) queue them between frames; the runtime makes them this
// frame's input at the frame's input step and delivers taps to buttons.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key { Back, Space, Enter, Choice1, Choice2, Fullscreen };

class Input {
public:
    // True if `key` went down during this frame.
    bool key_down(Key key) const;

    // ---- for back ends ----
    void queue_key(Key key) { queued_keys_.push_back(key); }
    // A tap at a window point, in pixels from the top-left.
    void queue_tap_at(Vec2 pixel) { queued_taps_.push_back({pixel, {}}); }
    // A tap straight on the active button of this object name (headless scripts).
    void queue_tap_on(std::string object_name) { queued_taps_.push_back({{}, std::move(object_name)}); }

    // A tap lands at a window pixel, or (when `button` is set) on a button by object name.
    struct Tap {
        Vec2 pixel;
        std::string button;
    };
    // Moves the queue into this frame; returns this frame's taps.
    std::vector<Tap> begin_frame();

private:
    std::vector<Key> queued_keys_, frame_keys_;
    std::vector<Tap> queued_taps_;
};

}  // namespace engine
