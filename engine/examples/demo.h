// The engine's demo scene: one small component that shows the loop at work without any game
// content — a sequence with a game-time and a real-time wait, an animator whose clip calls
// back by an event, a button, and a saved key.
#pragma once

#include "engine/anim/animator.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"

namespace engine::examples {

class DemoDirector : public engine::Component {
public:
    engine::Ref<engine::Animator> ball;   // on this object: bounces the Ball on trigger "1"; its clip calls On_Bounce
    engine::Ref<engine::Button> button;   // counts taps in the saved key "Demo_Taps"
    engine::Ref<engine::Text> status;

    void start() override;
    void On_Bounce();
    static void describe_type();

private:
    engine::Sequence Bounce_Loop();
    int bounces_ = 0;
};

}  // namespace engine::examples
