// Level28: the magpie and the diamonds. In the park a lady (s5) admires her diamond ring
// while a girl (s2) plays nearby; a magpie on a branch (anim_S1_1) eyes the ring, swoops
// down (its flying guise, anim_S1 on s1, flies level towards point_Target_2's x), snatches the
// ring's sparkle (the sprite of diamond_S5 goes) and flies off sagging under its weight while
// the lady runs after it; fade. The girl tells a policeman (s6) and, with a plan, walks off
// holding her own glass gem high (diamond_S2_1 shown, diamond_S2 hidden); fade. Now she
// waits with the gem in her hand, the policeman hides further back, and the magpie returns
// (its third guise, s1_2, flying at point_Target_1); the story stops for the prediction
// 45.9 s after quest 1. After the choice it snatches her gem too, the policeman jumps out
// and runs after it too late, and the result follows 5.2 s later.
// Seven movers with no arrival test.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level28 : public LevelScript {
private:
    bool isMoveS1 = false;    // s1 level towards point_Target_2's x
    bool isMoveS1_2 = false;  // s1_2 to point_Target_1
    bool isMoveS5 = false;    // s5 to point_Target_1
    bool isMoveS5_2 = false;  // s5 to point_Target_2
    bool isMoveS6 = false;    // s6 to point_Target_2
    bool isMoveS6_1 = false;  // s6 to point_Target_2 again, after the choice
    bool isMoveS2 = false;    // s2 to point_Target_1

public:
    float speed_S1 = 0;  // the s1 mover, world units per second of game time
    float speed_S5 = 0;  // every other mover
    engine::Ref<engine::Transform> s1;
    engine::Ref<engine::Transform> s5;
    engine::Ref<engine::Transform> s6;
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> s1_2;
    engine::Ref<engine::Transform> point_Target_1;
    engine::Ref<engine::Transform> point_Target_2;
    engine::Ref<engine::Animator> anim_S1_1;  // the magpie on its branch
    engine::Ref<engine::Animator> anim_S1;    // the magpie flying (starts inactive)
    engine::Ref<engine::Animator> anim_S1_2;  // the magpie coming back (starts inactive)
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_S5;
    engine::Ref<engine::Animator> anim_S6;
    engine::Ref<engine::Animator> anim_Fade;
    engine::Ref<engine::GameObject> diamond_S5;    // the lady's ring stone
    engine::Ref<engine::GameObject> diamond_S2;    // the girl's gem in her hand
    engine::Ref<engine::GameObject> diamond_S2_1;  // the gem held high while she walks

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
