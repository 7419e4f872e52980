#include "engine/render/sdl_backdrop.h"

#include <algorithm>

namespace engine::sdl {

Backdrop::Plan Backdrop::plan(const std::vector<Blit>& draws, bool reset) {
    ++frame_;
    // How many leading draws are as they were last frame.
    size_t same = 0;
    while (same < draws.size() && same < last_.size() && same_pixels(draws[same], last_[same])) ++same;
    same_for_.resize(draws.size());
    own_same_for_.resize(draws.size());
    restless_until_.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        same_for_[i] = i < same ? same_for_[i] + 1 : 1;
        bool was_there = i < last_.size();
        if (was_there && same_pixels(draws[i], last_[i])) {
            ++own_same_for_[i];
            continue;
        }
        // The same picture moving again after a rest; a different one here is a different
        // draw (the list grew or shrank beneath it).
        if (was_there && draws[i].texture == last_[i].texture && own_same_for_[i] >= kStillFrames)
            restless_until_[i] = frame_ + kRestlessFrames;
        own_same_for_[i] = 1;
    }
    last_ = draws;

    if (reset || same < kept_) kept_ = 0;
    size_t still = 0;
    while (still < draws.size() && same_for_[still] >= kStillFrames && frame_ >= restless_until_[still]) ++still;

    Plan p;
    if (still > kept_) {
        // The picture still holds the first kept_ draws as they are: only the rest go on it
        // (a panel settling piece by piece does not redraw the story beneath at each piece).
        p.compose_from = kept_;
        kept_ = still;
        p.compose = still;
    }
    p.kept = kept_;
    return p;
}

bool Backdrop::holds_any(const std::vector<SDL_Texture*>& textures) const {
    for (size_t i = 0; i < kept_ && i < last_.size(); ++i)
        if (last_[i].texture && std::find(textures.begin(), textures.end(), last_[i].texture) != textures.end()) return true;
    return false;
}

void Backdrop::forget() {
    kept_ = 0;
    last_.clear();
    same_for_.clear();
    own_same_for_.clear();
    restless_until_.clear();
}

}  // namespace engine::sdl
