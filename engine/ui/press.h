// A held button: a finger or mouse went down on it and has not come up yet. While the
// pointer stays over it the button looks pressed in (slightly smaller and darker); a
// release over the same button clicks it, a release anywhere else cancels. The look is
// put back on release, unless something else (an animation) changed it meanwhile.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"

namespace engine {

class ButtonPress {
public:
    // Holds `button` (null: the press landed on no button; any release then does nothing).
    void press(Button* button);
    // Shows the pressed look while `over` the held button, the normal look otherwise.
    void hover(bool over);
    // The held button if it still exists and can be pressed, else null.
    Button* held() const;
    // Ends the hold and puts the look back; returns the button the release fires
    // (the held one, if `released_on` is that same button), or null.
    Button* release(Button* released_on);

private:
    struct Tint {
        LifeToken token;
        Visual* visual;
        Color normal, shown;
    };
    LifeToken token_;
    Button* button_ = nullptr;
    bool shown_ = false;
    Vec3 normal_scale_{}, shown_scale_{};
    std::vector<Tint> tints_;
};

}  // namespace engine
