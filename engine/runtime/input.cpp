/*
 * Swaps the queued keys in as this frame's, dropping the last frame's, and hands queued pointer
 * steps to the caller.
 */
#include "engine/runtime/input.h"

#include <algorithm>

namespace engine {

bool Input::key_down(Key key) const { return std::find(frame_keys_.begin(), frame_keys_.end(), key) != frame_keys_.end(); }

std::vector<Input::Tap> Input::begin_frame() {
    frame_keys_.swap(queued_keys_);
    queued_keys_.clear();
    std::vector<Tap> taps;
    taps.swap(queued_taps_);
    return taps;
}

}  // namespace engine
