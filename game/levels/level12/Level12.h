// Level12: the forgotten day. A couple quarrel at length on a park path: she wants to know
// where her present is, he has forgotten, and she shouts (ex_Quat) three times. A dapper
// stranger (s5) walks up with a heart balloon and opens a green gem for her, and the story
// stops for the prediction. After the choice she turns away from her partner and walks over
// to the stranger while a black heart hangs over the one left behind; the balloon passes to
// her, he cries, and the result is shown. Two movers: the stranger's walk and hers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level12 : public LevelScript {
public:
    engine::Ref<engine::Transform> s5;  // the stranger, walked by the first mover

private:
    bool isMove_S5_1 = false;  // the stranger walks to his mark while set

public:
    engine::Ref<engine::Transform> point_S5_1;  // the stranger's mark

private:
    bool isMove_S6_1 = false;  // she walks to her mark while set

public:
    engine::Ref<engine::Transform> point_S6_1;     // her mark, beside the stranger
    float speed = 0;                               // both movers, world units per second of game time
    engine::Ref<engine::Animator> anim_S2;         // the partner left behind
    engine::Ref<engine::Animator> anim_S6;         // the one who shouts and leaves
    engine::Ref<engine::Animator> anim_S5;         // the stranger
    engine::Ref<engine::Animator> anim_Ev_Xanh;    // the green gem he opens, once
    engine::Ref<engine::GameObject> ex_Quat;       // her shouting lines
    engine::Ref<engine::GameObject> s6;            // her object, turned and walked after the choice
    engine::Ref<engine::GameObject> heart_S5;      // the stranger's heart balloon (its sprite hidden at the end)
    engine::Ref<engine::GameObject> heart_S6;      // the heart balloon in her hand at the end
    engine::Ref<engine::GameObject> heart_Black;   // the black heart over the one left behind

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
