// Input of one frame: the keys that went down and what the pointer did. Back ends (the
// window, the headless script) queue them between frames; the runtime makes them this
// frame's input at the frame's input step and delivers the pointer to buttons: a button
// fires when the pointer comes up over the button it went down on. A tap is a press and a
// release at once.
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
    // Pointer steps at a window point, in pixels from the top-left.
    void queue_tap_at(Vec2 pixel) { queued_taps_.push_back({Tap::Kind::Tap, pixel, {}}); }
    void queue_press_at(Vec2 pixel) { queued_taps_.push_back({Tap::Kind::Press, pixel, {}}); }
    void queue_move_to(Vec2 pixel) { queued_taps_.push_back({Tap::Kind::Move, pixel, {}}); }
    void queue_release_at(Vec2 pixel) { queued_taps_.push_back({Tap::Kind::Release, pixel, {}}); }
    // A tap straight on the active button of this object name (headless scripts).
    void queue_tap_on(std::string object_name) { queued_taps_.push_back({Tap::Kind::Tap, {}, std::move(object_name)}); }

    // A pointer step at a window pixel, or (a tap with `button` set) on a button by name.
    struct Tap {
        enum class Kind { Tap, Press, Move, Release };
        Kind kind = Kind::Tap;
        Vec2 pixel;
        std::string button;
    };
    // Moves the queue into this frame; returns this frame's pointer steps in order.
    std::vector<Tap> begin_frame();

private:
    std::vector<Key> queued_keys_, frame_keys_;
    std::vector<Tap> queued_taps_;
};

}  // namespace engine
