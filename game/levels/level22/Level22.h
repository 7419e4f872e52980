// Level22: the snowman. A snowman come to life (anim_S2) shows a boy (anim_S6, walking as s6)
// all he can do, until the sun climbs and he starts to sweat and droop; the story stops for the
// prediction. After the choice the snowman falls apart (Set_2: the broken snowman ex_Da takes
// the place of his body da3, its pieces dropping one by one; the heap, child 0, stays) and is
// gone; the boy cries, his mother (anim_S5, walking as s5) comes to fetch him, and the two walk
// off the way she came while the camera closes in on what is left.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level22 : public LevelScript {
public:
    bool isMove_S5_1 = false;  // s5 towards point_S5_2
    bool isMove_S5_2 = false;  // s5 back towards point_S5_1
    bool isMove_S6 = false;    // s6 towards point_S6
    float speed = 0;           // world units per second of game time, all three movers
    engine::Ref<engine::Transform> point_S5_1;
    engine::Ref<engine::Transform> point_S5_2;
    engine::Ref<engine::Transform> point_S6;
    engine::Ref<engine::Transform> s5;
    engine::Ref<engine::Transform> s6;
    engine::Ref<engine::Animator> anim_S2;  // the snowman; its object goes at the end of Set_2
    engine::Ref<engine::Animator> anim_S5;  // the mother
    engine::Ref<engine::Animator> anim_S6;  // the boy
    engine::Ref<engine::GameObject> ex_Da;  // the broken snowman: child 0 the heap, 1 and up pieces
    engine::Ref<engine::GameObject> da3;    // the snowman's body, hidden when ex_Da shows
    engine::Ref<engine::Animator> anim_Camera;

    void update() override;
    static void describe_type();

private:
    engine::Sequence Set_1();
    engine::Sequence Set_2();
};

}  // namespace game
