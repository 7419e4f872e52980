#include "engine/render/sdl_backdrop.h"

#include <algorithm>

namespace engine::sdl {

bool same_pixels(const Blit& a, const Blit& b) {
    if (a.particles || b.particles) return false;
    return a.texture == b.texture && a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h &&
           a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.degrees == b.degrees && a.flip == b.flip &&
           a.tint.r == b.tint.r && a.tint.g == b.tint.g && a.tint.b == b.tint.b && a.tint.a == b.tint.a;
}

Backdrop::Plan Backdrop::plan(const std::vector<Blit>& draws, bool reset) {
    // How many leading draws are as they were last frame.
    size_t same = 0;
    while (same < draws.size() && same < last_.size() && same_pixels(draws[same], last_[same])) ++same;
    same_for_.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) same_for_[i] = i < same ? same_for_[i] + 1 : 1;
    last_ = draws;

    if (reset || same < kept_) kept_ = 0;
    size_t still = 0;
    while (still < draws.size() && same_for_[still] >= kStillFrames) ++still;

    Plan p;
    if (still > kept_) {
        kept_ = still;
        p.compose = still;
    }
    p.kept = kept_;
    return p;
}

void Backdrop::forget() {
    kept_ = 0;
    last_.clear();
    same_for_.clear();
}

}  // namespace engine::sdl
