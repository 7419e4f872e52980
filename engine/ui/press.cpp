/*
 * Tracks one held button through its life token, so a button destroyed during the hold is not
 * touched again. press() starts the hold, hover() switches the look and saves what it needs to
 * undo it, and release() decides what fires, then restores the look through hover(false) and
 * clears the state.
 */
#include "engine/ui/press.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
constexpr float kPressScale = 0.94f;
constexpr float kPressShade = 0.8f;

void collect(GameObject& o, std::vector<Visual*>& out) {
    for (auto& c : o.components())
        if (auto* v = dynamic_cast<Visual*>(c.get())) out.push_back(v);
    for (auto& child : o.children()) collect(*child, out);
}
}  // namespace

void ButtonPress::press(Button* button) {
    // Ends an earlier hold first, restoring that button's look; passing null means it fires
    // nothing.
    release(nullptr);
    if (!button) return;
    button_ = button;
    token_ = button->life();
    hover(true);
}

Button* ButtonPress::held() const {
    if (!button_ || !token_ || !*token_) return nullptr;
    if (!button_->interactable || !button_->is_active_and_enabled()) return nullptr;
    return button_;
}

void ButtonPress::hover(bool over) {
    if (!button_ || !token_ || !*token_) return;
    // A button disabled or made inactive while held counts as not hovered, so the next call takes
    // its pressed look away.
    over = over && held();
    if (over == shown_) return;
    Transform& t = button_->transform();
    if (over) {
        normal_scale_ = t.local_scale();
        shown_scale_ = {normal_scale_.x * kPressScale, normal_scale_.y * kPressScale, normal_scale_.z};
        t.set_local_scale(shown_scale_);
        std::vector<Visual*> visuals;
        collect(button_->game_object(), visuals);
        tints_.clear();
        for (Visual* v : visuals) {
            Color c = v->color();
            Color d{c.r * kPressShade, c.g * kPressShade, c.b * kPressShade, c.a};
            v->set_color(d);
            tints_.push_back({dynamic_cast<Component*>(v)->life(), v, c, d});
        }
    } else {
        // Put back only what still shows the pressed look: an animation may own it now.
        Vec3 s = t.local_scale();
        if (s.x == shown_scale_.x && s.y == shown_scale_.y) t.set_local_scale(normal_scale_);
        for (Tint& tint : tints_) {
            if (!tint.token || !*tint.token) continue;
            Color c = tint.visual->color();
            // Alpha is left out of the test and kept from the current colour, so a fade running
            // during the hold keeps its progress.
            if (c.r == tint.shown.r && c.g == tint.shown.g && c.b == tint.shown.b) tint.visual->set_color({tint.normal.r, tint.normal.g, tint.normal.b, c.a});
        }
        tints_.clear();
    }
    shown_ = over;
}

Button* ButtonPress::release(Button* released_on) {
    // Decided before the cleanup below, because held() needs button_ and token_.
    Button* fires = held() && released_on == button_ ? button_ : nullptr;
    hover(false);
    shown_ = false;
    tints_.clear();
    button_ = nullptr;
    token_.reset();
    return fires;
}

}  // namespace engine
