// The backdrop: the leading draws of a frame that have stayed the same for a few frames,
// kept composed in one screen-sized picture. A still background (a frozen story behind a
// panel, a scene's painted layers) then costs one opaque copy instead of a blend per layer,
// which is most of a frame for a software renderer. This part only decides what the picture
// holds; the renderer draws it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/sdl_blit.h"

namespace engine::sdl {

class Backdrop {
public:
    // A draw is kept once it has been the same this many frames in a row (with everything
    // beneath it), so a moving thing is never composed only to be thrown away.
    static constexpr unsigned kStillFrames = 3;
    // A picture that moves again after resting (a nodding arrow, a blinking light) is not
    // kept for this many frames after each move, so it does not remake the picture twice
    // a beat.
    static constexpr unsigned kRestlessFrames = 120;

    struct Plan {
        size_t compose = 0;  // > 0: first bring the picture up to the first `compose` draws,
        size_t compose_from = 0;  // drawing those from this one on over what it holds (0: cleared first)
        size_t kept = 0;     // the picture stands for the first `kept` draws (0: no picture)
    };

    // This frame's draws, bottom first. `reset`: the picture no longer matches what the draws
    // would make (a new screen size or background colour, released textures).
    Plan plan(const std::vector<Blit>& draws, bool reset);
    // The picture could not be made: start again.
    void forget();
    // Whether the picture holds a draw of one of these textures.
    bool holds_any(const std::vector<SDL_Texture*>& textures) const;

private:
    std::vector<Blit> last_;
    std::vector<unsigned> same_for_;        // frames each draw has been the same, with all beneath
    std::vector<unsigned> own_same_for_;    // frames each draw has been the same, by itself
    std::vector<unsigned> restless_until_;  // frame before which each draw is not kept
    unsigned frame_ = 0;
    size_t kept_ = 0;
};

}  // namespace engine::sdl
