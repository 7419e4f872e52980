#include "engine/render/sdl_backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {

// Pixels around a draw's rectangle it may still reach: SDL cuts rectangles to whole pixels
// and turns a picture into a box a little larger than the turned rectangle.
constexpr int kMargin = 3;

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) return b;
    if (SDL_RectEmpty(&b)) return a;
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

SDL_Rect touched(const Blit& b, SDL_Point screen) {
    if (b.particles) return {};
    float x0 = b.dst.x, y0 = b.dst.y, x1 = b.dst.x + b.dst.w, y1 = b.dst.y + b.dst.h;
    if (b.degrees != 0) {
        // The rectangle's corners turned about its centre of turning.
        const double a = b.degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
        const double cx = b.dst.x + b.centre.x, cy = b.dst.y + b.centre.y;
        x0 = y0 = INFINITY;
        x1 = y1 = -INFINITY;
        for (float px : {b.dst.x, b.dst.x + b.dst.w})
            for (float py : {b.dst.y, b.dst.y + b.dst.h}) {
                auto x = static_cast<float>(cx + (px - cx) * c - (py - cy) * s);
                auto y = static_cast<float>(cy + (px - cx) * s + (py - cy) * c);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (!(x1 > x0 && y1 > y0)) return {};
    const float big = 1 << 20;  // far past any screen, inside an int
    int left = static_cast<int>(std::floor(std::clamp(x0, -big, big))) - kMargin;
    int top = static_cast<int>(std::floor(std::clamp(y0, -big, big))) - kMargin;
    int right = static_cast<int>(std::ceil(std::clamp(x1, -big, big))) + kMargin;
    int bottom = static_cast<int>(std::ceil(std::clamp(y1, -big, big))) + kMargin;
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, screen.x), bottom = std::min(bottom, screen.y);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool clips_exactly(const Blit& b, SDL_Point screen) {
    if (b.particles) return false;
    if (!b.texture) return true;
    // Turned whole (stretched first if need be), then copied at whole pixels.
    if (static_cast<int>(b.degrees / 360) != b.degrees / 360) return true;
    if (static_cast<int>(b.dst.w) != b.texture_w || static_cast<int>(b.dst.h) != b.texture_h) return false;
    if (b.flip != SDL_FLIP_NONE) return true;  // mirrored whole at its own size, then copied likewise
    // Copied pixel for pixel: whole, or cut to the screen texel for texel.
    bool inside = b.dst.x >= 0 && b.dst.y >= 0 && b.dst.x + b.dst.w <= static_cast<float>(screen.x) &&
                  b.dst.y + b.dst.h <= static_cast<float>(screen.y);
    return inside || (b.dst.w == static_cast<float>(b.texture_w) && b.dst.h == static_cast<float>(b.texture_h));
}

// Where the picture must be drawn again to hold only the draws beneath `from`: every pixel
// the draws it holds from `from` up may have changed (as they were drawn, last frame; those
// left out are not in it).
SDL_Rect Backdrop::undo_within(size_t from, SDL_Point screen) const {
    SDL_Rect r{};
    for (size_t i = from; i < kept_ && i < last_.size(); ++i)
        if (i >= tracks_.size() || !tracks_[i].left_out) r = unite(r, touched(last_[i], screen));
    return r;
}

// Whether `r` stays clear of where each draw left out beneath `below` has been.
bool Backdrop::clear_of_left_out(const SDL_Rect& r, size_t below) const {
    for (size_t h : left_out_) {
        if (h >= below) break;
        if (SDL_HasIntersection(&r, &tracks_[h].area)) return false;
    }
    return true;
}

// Those from `from` up are no longer left out (the picture no longer reaches them).
void Backdrop::leave_in(size_t from) {
    while (!left_out_.empty() && left_out_.back() >= from) {
        if (left_out_.back() < tracks_.size()) tracks_[left_out_.back()].left_out = false;
        left_out_.pop_back();
    }
}

Backdrop::Plan Backdrop::plan(const std::vector<Blit>& draws, bool reset, SDL_Point screen) {
    ++frame_;
    leave_in(draws.size());
    tracks_.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        Track& t = tracks_[i];
        bool was_there = i < last_.size();
        if (was_there && same_pixels(draws[i], last_[i])) {
            ++t.own_same_for;
        } else {
            // The same picture leaving a rest. One under two seconds says it moves on and off (a
            // nodding arrow, a blinking light, a figure bobbing a pixel, a sprite growing a pixel
            // at a time): it is not kept again until twice the longest time from one such move
            // to the next has passed. After a longer rest it moved once (a limb in a story that
            // then freezes): kept once it has been still its three frames.
            if (was_there && draws[i].texture == last_[i].texture && t.own_same_for >= kStillFrames) {
                unsigned period = t.moved_at > 0 ? frame_ - t.moved_at : t.own_same_for;
                t.restless_for = t.own_same_for >= kRestlessFrames ? 0 : std::min(kRestlessFrames, std::max(t.restless_for, 2 * period));
                t.restless_until = frame_ + t.restless_for;
                t.moved_at = frame_;
            }
            t.own_same_for = 1;
        }
        t.moving_for = t.own_same_for >= kStillFrames ? 0 : t.moving_for + 1;
    }

    Plan p;
    // The picture holds the draws beneath the first that changed or was released, of those it
    // holds, or that reaches where one left out beneath it has been; one left out that is now
    // particles, or has come to rest (as a draw is kept) clear of those left out beneath, is
    // put back in there.
    size_t held = 0;
    while (held < kept_ && held < draws.size() && held < released_from_) {
        Track& t = tracks_[held];
        SDL_Rect r = touched(draws[held], screen);
        if (t.left_out) {
            bool still = t.own_same_for >= kStillFrames && frame_ >= t.restless_until;
            if (draws[held].particles || (still && clear_of_left_out(r, held))) break;
            t.area = unite(t.area, r);
        } else if (!same_pixels(draws[held], last_[held]) || !clear_of_left_out(r, held)) {
            break;
        }
        ++held;
    }
    released_from_ = SIZE_MAX;
    if (reset || held < base_) base_ = 0;  // the copy no longer holds what the draws beneath make
    if (reset) {
        kept_ = 0;
    } else if (held < kept_) {
        // A draw the picture holds changed, or went. The picture is drawn again only where it
        // and those above it were, from the copy of itself kept beneath them (or cleared, with
        // no copy) and the draws between, when those cut exactly; or else whole from the copy;
        // or, failing both, from nothing.
        SDL_Rect undo = undo_within(held, screen);
        bool in_part = SDL_RectEmpty(&undo) || undo.w < screen.x || undo.h < screen.y;
        for (size_t i = base_; in_part && i < held; ++i) {
            if (tracks_[i].left_out) continue;
            SDL_Rect t = touched(draws[i], screen);
            if (SDL_HasIntersection(&t, &undo) && !clips_exactly(draws[i], screen)) in_part = false;
        }
        if (in_part || base_ > 0) {
            if (!in_part || !SDL_RectEmpty(&undo)) {
                p.from_copy = base_ > 0;
                p.compose_from = base_;
                p.compose = held;
                if (in_part) p.within = undo;
            }
            kept_ = held;
        } else {
            kept_ = 0;
        }
    }
    leave_in(kept_);
    last_ = draws;

    if (!p.from_copy && SDL_RectEmpty(&p.within)) {
        // The still draws above those kept, each clear of where those left out beneath it have
        // been. A draw moving a while on end is left out, and so is a still one reaching where
        // one left out has been (everything drawn in order among them); anything else ends it.
        size_t still = kept_;
        size_t holes = left_out_.size();
        for (size_t i = kept_; i < draws.size(); ++i) {
            Track& t = tracks_[i];
            SDL_Rect r = touched(draws[i], screen);
            bool clear = clear_of_left_out(r, i);
            if (clear && t.own_same_for >= kStillFrames && frame_ >= t.restless_until) {
                still = i + 1;
                holes = left_out_.size();
            } else if (!draws[i].particles && (t.moving_for >= kMovingFrames || (!clear && t.own_same_for >= kStillFrames))) {
                t.left_out = true;
                t.area = r;
                left_out_.push_back(i);
            } else {
                break;
            }
        }
        while (left_out_.size() > holes) {  // none kept above them: drawn in order after the picture
            tracks_[left_out_.back()].left_out = false;
            left_out_.pop_back();
        }
        if (still > kept_) {
            // The picture still holds the first kept_ draws as they are: only the rest go on it
            // (a panel settling piece by piece does not redraw the story beneath at each piece),
            // and a copy of it as it stands is kept first, to start from should one of the rest
            // change: when there is none, or when the draws above the copy there is have been
            // still a while (settled, they are unlikely to change).
            p.compose_from = kept_;
            bool settled = true;
            for (size_t i = base_; settled && i < kept_; ++i) settled = tracks_[i].left_out || tracks_[i].own_same_for >= kRestlessFrames;
            if (kept_ > base_ && (base_ == 0 || settled)) {
                p.copy = true;
                base_ = kept_;
            }
            kept_ = still;
            p.compose = still;
        }
    }
    p.kept = kept_;
    return p;
}

void Backdrop::released(const std::vector<SDL_Texture*>& textures) {
    for (size_t i = 0; i < kept_ && i < last_.size() && i < released_from_; ++i)
        if (!tracks_[i].left_out && last_[i].texture && std::find(textures.begin(), textures.end(), last_[i].texture) != textures.end()) {
            released_from_ = i;
            return;
        }
}

bool Backdrop::holds_any(const std::vector<SDL_Texture*>& textures) const {
    for (size_t i = 0; i < kept_ && i < last_.size(); ++i)
        if (!tracks_[i].left_out && last_[i].texture && std::find(textures.begin(), textures.end(), last_[i].texture) != textures.end()) return true;
    return false;
}

bool Backdrop::settling() const {
    if (kept_ >= tracks_.size()) return false;
    const Track& t = tracks_[kept_];
    return t.own_same_for > 1 && t.own_same_for < kStillFrames && frame_ >= t.restless_until && !last_[kept_].particles;
}

void Backdrop::forget() {
    kept_ = 0;
    base_ = 0;
    released_from_ = SIZE_MAX;
    last_.clear();
    tracks_.clear();
    left_out_.clear();
}

}  // namespace engine::sdl
