// Level10: the stone-throwing match. Three rivals shout over each other in front of the old
// judge and his cup; at his sign the first walks to the pile of stones, comes back and throws,
// then the second does the same and throws farther, right up to the judge's table, and the
// story stops for the prediction. After the choice everyone turns to the judge, who thinks it
// over, takes the cup himself and walks off with it. Five sequences, each started by the one
// arrival (or near arrival) before it; one mover for five walks.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level10 : public LevelScript {
private:
    bool lock_isMove_S3_2 = false;  // the near arrival of the second walk back has started Set_5
    bool isMove_S7_1 = false;       // the first rival walks out to the stones
    bool isMove_S7_2 = false;       // and back

public:
    float speed = 0;  // the rivals' walks, world units per second of game time

private:
    bool isMove_S3_1 = false;  // the second rival walks out
    bool isMove_S3_2 = false;  // and back
    bool isMove_S2 = false;    // the judge walks off with the cup

public:
    float speed_S2 = 0;  // the judge's walk
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> s7;
    engine::Ref<engine::Transform> s3;
    engine::Ref<engine::Transform> s6;  // wired for the scene; the story does not move it
    engine::Ref<engine::Transform> s2_Walk_Cup;
    engine::Ref<engine::Transform> point_S7_1;  // the first rival's place
    engine::Ref<engine::Transform> point_S7_2;  // by the stones
    engine::Ref<engine::Transform> point_S3_1;
    engine::Ref<engine::Transform> point_S3_2;
    engine::Ref<engine::Transform> point_S2_1;  // where the judge goes with the cup
    engine::Ref<engine::Animator> anim_2;
    engine::Ref<engine::Animator> anim_7;
    engine::Ref<engine::Animator> anim_3;
    engine::Ref<engine::Animator> anim_6;
    engine::Ref<engine::Animator> anim_Walk_Cup;
    engine::Ref<engine::GameObject> ex_Quat_S7;  // shouting lines
    engine::Ref<engine::GameObject> ex_Quat_S3;
    engine::Ref<engine::GameObject> ex_Quat_S6;
    engine::Ref<engine::GameObject> rock1;       // the stone on the pile
    engine::Ref<engine::GameObject> rock2;       // wired for the scene; the story does not use it
    engine::Ref<engine::GameObject> rock1_Land;  // where the first throw lands
    engine::Ref<engine::GameObject> rock2_Land;  // where the second throw lands
    engine::Ref<engine::Animator> anim_Rock;     // the stone in the first rival's hand
    engine::Ref<engine::GameObject> cup;

    // Hides the cup on the table; an animation event of the judge calls it through S2_Level10.
    void Set_Dis_Cup();

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
    engine::Sequence Set_2();
    engine::Sequence Set_3();
    engine::Sequence Set_4();
    engine::Sequence Set_5();
};

}  // namespace game
