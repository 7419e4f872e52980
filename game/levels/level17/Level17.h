// Level17: the ice-cream story. Three friends walk through the park while the background
// glides to its mark; the little one drops its scoop, and the story stops for the
// prediction 3.9 s after quest 1. After the choice the three play their exchange (each in
// turn its animations "2", "3" and "1") and 3.2 s after the last one the result is shown.
// No camera framing, no physics; one mover, for the background.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level17 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S2;    // the first character
    engine::Ref<engine::Animator> anim_S2_1;  // the second character
    engine::Ref<engine::Animator> anim_S2_2;  // the third character

private:
    bool isMoveBg = false;  // the background mover runs while set

public:
    engine::Ref<engine::Transform> bg;      // the background
    engine::Ref<engine::Transform> point1;  // the background's mark
    float speedMove = 0;                    // world units per second of game time

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
