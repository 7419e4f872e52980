// Level24: the hard year. A young mother-to-be (S1) takes a phone call and is left in tears;
// after a fade she is sweeping the floor alone when a neighbour (S2) comes by and brings her a
// flower; after another fade the two sit with their baby on a hot night, he fans them both,
// she is worn out and worried, and the story stops for the prediction 39.2 s after quest 1.
// After the choice her worry (bg, a thought cloud) bursts upwards (ex_Bg), the flower opens
// into falling petals (ex_Hoa), he fans and kisses them, the camera closes in, and the result
// follows 13.8 s after the story resumed. No movers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level24 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S1_Quet;   // she sweeps (second scene)
    engine::Ref<engine::Animator> anim_S1_Phone;  // she phones (first scene)
    engine::Ref<engine::Animator> anim_S1_BaBy;   // she holds the baby (third scene)
    engine::Ref<engine::Animator> anim_S2_Quat;   // he fans them (third scene)
    engine::Ref<engine::Animator> anim_S2;        // he comes by (second scene)
    engine::Ref<engine::Animator> anim_Fade;
    engine::Ref<engine::Animator> anim_Camera;
    engine::Ref<engine::GameObject> khoc_1;  // her tears
    engine::Ref<engine::GameObject> khoc_2;
    engine::Ref<engine::GameObject> hoa;     // the flower
    engine::Ref<engine::GameObject> ex_Hoa;  // its petals
    engine::Ref<engine::GameObject> bg;      // her worry
    engine::Ref<engine::GameObject> ex_Bg;   // its pieces

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
