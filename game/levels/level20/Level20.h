// Level20: the magic show. A little magician (anim_S2) performs for two friends (anim_S5,
// anim_S7): an empty hat, a string of scarves, then the big trick, a rabbit from the hat.
// The spotlight (ex_Thanh) comes on for it; while the magician keeps tapping and waving,
// the wand's sparkle (lapLanh) fizzles out, and the story stops for the prediction 35.9 s
// after quest 1. After the choice the friends lean in, the magician reaches into the hat and
// the hat (anim_S8) answers 3 s before the result. No movers, no camera framing.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level20 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S2;  // the magician
    engine::Ref<engine::Animator> anim_S5;  // the first friend
    engine::Ref<engine::Animator> anim_S7;  // the second friend
    engine::Ref<engine::Animator> anim_S8;  // the hat, which plays once at the end
    engine::Ref<engine::GameObject> lapLanh;   // the wand's sparkle, switched off at step 14
    engine::Ref<engine::GameObject> ex_Thanh;  // the spotlight, switched on at step 8

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
