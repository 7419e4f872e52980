// The backdrop: the leading draws of a frame that have stayed the same for a few frames,
// kept composed in one screen-sized picture. A still background (a frozen story behind a
// panel, a scene's painted layers) then costs one opaque copy instead of a blend per layer,
// which is most of a frame for a software renderer. When a draw it holds changes (a piece of
// a panel popping up), the picture is drawn again only where that draw and those above it
// were, or started again from a copy of itself kept from before the draws above were added,
// rather than made again from the bottom. This part only decides what the picture holds; the
// renderer draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/sdl_blit.h"

namespace engine::sdl {

class Backdrop {
public:
    // A draw is kept once it has been the same this many frames in a row (with everything
    // beneath it), so a moving thing is never composed only to be thrown away.
    static constexpr unsigned kStillFrames = 3;
    // A picture that moves again after a rest shorter than this (a nodding arrow, a blinking
    // light, a figure bobbing a pixel up and down) is not kept again until twice the longest
    // time from one such move to the next has passed since it moved, at most this long, so it
    // does not remake the picture twice a beat. One that rested longer, or never, is kept
    // after its still frames once it stops (a limb of a story that freezes).
    static constexpr unsigned kRestlessFrames = 120;
    // A draw that has not been still for this many frames on end (a pulsing sun) is left out
    // of the picture, drawn after it each frame, when nothing kept above it reaches where it
    // has been since; the still draws above it are kept. One left out that comes to rest,
    // clear of those left out beneath it, is put back in.
    static constexpr unsigned kMovingFrames = 60;

    struct Plan {
        size_t compose = 0;  // > 0: first bring the picture up to the first `compose` draws,
        size_t compose_from = 0;  // drawing those from this one on over what it holds (0: cleared first)
        bool copy = false;       // before composing, copy the picture aside (it holds `compose_from` draws)
        bool from_copy = false;  // before composing, put that copy back (it holds `compose_from` draws)
        // When not empty, only this part of the picture is put back from the copy (or cleared,
        // with compose_from 0) and drawn again; the rest already holds the first `compose` draws.
        SDL_Rect within{};
        size_t kept = 0;  // the picture stands for the first `kept` draws but those left out (0: no picture)
    };

    // This frame's draws, bottom first, on a frame of `screen` pixels. `reset`: the picture
    // no longer matches what the draws would make (a new screen size or background colour,
    // released textures).
    Plan plan(const std::vector<Blit>& draws, bool reset, SDL_Point screen);
    // The draw above those the picture holds has just come to rest (the same as in the last
    // frame, not yet its still frames): it is likely to go onto the picture in a frame or so
    // (onto an empty one: composed from the bottom; else with a copy kept first).
    bool settling() const;
    // The picture, or its copy, could not be made: start again.
    void forget();
    // The copy of the picture is gone (to free its memory): the picture is not started from it.
    void drop_copy() { base_ = 0; }
    // These textures were released: a draw of one the picture holds (SDL may give a new
    // texture its address) and those above it count as changed at the next plan.
    void released(const std::vector<SDL_Texture*>& textures);
    // Whether the picture holds a draw of one of these textures.
    bool holds_any(const std::vector<SDL_Texture*>& textures) const;
    // The draws beneath `kept` the picture leaves out, bottom first: drawn after it, in this
    // order, they reach nothing it holds above them.
    const std::vector<size_t>& left_out() const { return left_out_; }
    bool is_left_out(size_t i) const { return i < tracks_.size() && tracks_[i].left_out; }

private:
    struct Track {
        unsigned same_for = 0;                // frames the draw has been the same, with all beneath
        unsigned own_same_for = 0;            // frames it has been the same, by itself
        unsigned restless_for = 0;            // frames it is left out after each move from a short rest
        unsigned moved_at = 0;                // frame of its last move from a rest (0: none)
        unsigned restless_until = 0;          // frame before which it is not kept
        unsigned moving_for = 0;              // frames since it was last still kStillFrames
        bool left_out = false;                // beneath kept_, not in the picture
        SDL_Rect area{};                      // left out: where it has been since
    };
    bool clear_of_left_out(const SDL_Rect& r, size_t below) const;
    void leave_in(size_t from);
    SDL_Rect undo_within(size_t from, SDL_Point screen) const;

    std::vector<Blit> last_;
    std::vector<Track> tracks_;
    unsigned frame_ = 0;
    size_t kept_ = 0;
    size_t base_ = 0;  // draws the copy of the picture holds (0: none)
    size_t released_from_ = SIZE_MAX;  // the first draw it holds whose texture was released
    std::vector<size_t> left_out_;     // sorted, each beneath kept_
};

// The pixels a draw may change (its rectangle, turned, and a margin for SDL's rounding),
// cut to a frame of `screen` pixels; empty for particles.
SDL_Rect touched(const Blit& b, SDL_Point screen);

// Whether a draw puts the same pixels inside a clip rectangle as it does there unclipped:
// fills, and pictures copied or turned at their own size (SDL works out a stretched copy
// anew from where the clip cuts it).
bool clips_exactly(const Blit& b, SDL_Point screen);

}  // namespace engine::sdl
