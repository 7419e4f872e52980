// Level8: the tree-house treasure. A girl, S2 (transform s1), walks into the garden and waves
// up at the tree-house deck; a big boy, S3 (transform s2), walks past and leaps up onto it
// to brag. The screen fades; the crates by the bush (land1, land2) are gone and both stand in
// new places: she on the lawn, he on the deck by a treasure chest. He snatches the diamond
// on its lid (diamond_S2), hops down, laughs at her (icon_Haha) while she is aghast
// (icon_BatNgo), and walks off with it. Sad, she walks back under the deck, gathers herself,
// leaps up and walks to the chest: the prediction. After the choice she lifts the lid, the
// camera closes in on a chest full of diamonds and she dances for joy.
// Every jump makes the jumper's box collider solid and its body dynamic with a velocity, and
// lands by switching them back to trigger and kinematic; the scene's gravity scales and the
// deck's height make each jump land and stop before its switch back. Nine sequences, one
// mover with nine walks.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level8 : public LevelScript {
private:
    bool isMove_S1_1 = false;  // s1 walks to point1
    bool isMove_S1_2 = false;  // s1 walks to point2
    bool isMove_S1_5 = false;  // s1 walks to point_S2_2
    bool isMove_S1_6 = false;  // s1 walks to point_S3_4

public:
    engine::Ref<engine::Transform> point1;  // first mark of s1
    engine::Ref<engine::Transform> point2;  // second mark of s1

private:
    bool isMove_S2_1 = false;  // s2 walks to point_S2_1
    bool isMove_S2_2 = false;  // s2 walks to point_S2_2
    bool isMove_S2_3 = false;  // s2 walks to point_S2_3
    bool isMove_S2_5 = false;  // s2 walks to point_S2_5
    bool isMove_S2_6 = false;  // s2 walks to point_S2_6

public:
    engine::Ref<engine::Transform> point_S2_1;
    engine::Ref<engine::Transform> point_S2_2;  // the spot the jumps up onto the deck start from
    engine::Ref<engine::Transform> point_S2_3;
    engine::Ref<engine::Transform> point_S2_5;
    engine::Ref<engine::Transform> point_S2_6;
    engine::Ref<engine::Transform> s1;  // S2's position
    engine::Ref<engine::Transform> s2;  // S3's position
    float speed = 0;                    // every walk's speed, world units per second of game time
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_S3;
    engine::Ref<engine::Animator> anim_Trans;  // wired in the scene, not used here
    engine::Ref<engine::BoxCollider2D> box2D_S3;  // a trigger except while S3 jumps
    engine::Ref<engine::Rigidbody2D> rb_S3;       // kinematic except while S3 jumps
    engine::Ref<engine::BoxCollider2D> box2D_S2;  // a trigger except while S2 jumps
    engine::Ref<engine::Rigidbody2D> rb_S2;       // kinematic except while S2 jumps
    engine::Ref<engine::Animator> anim_FadeCanvas;
    engine::Ref<engine::GameObject> land1;  // ground pieces gone after the fade
    engine::Ref<engine::GameObject> land2;
    engine::Ref<engine::Transform> point_S2_4;  // where s1 is set down after the fade
    engine::Ref<engine::Transform> point_S3_4;  // where s2 is set down after the fade; s1's last mark
    engine::Ref<engine::Animator> diamond_S2;
    engine::Ref<engine::Animator> icon_BatNgo;
    engine::Ref<engine::Animator> icon_Haha;
    engine::Ref<engine::Animator> anim_Camera;  // the closing camera move
    engine::Ref<engine::GameObject> khoc;       // wired in the scene, not used here

    void update() override;

    static void describe_type();

    engine::Sequence Set_2();
    engine::Sequence Set_3();
    engine::Sequence Set_4();
    engine::Sequence Set_5();
    engine::Sequence Set_6();
    engine::Sequence Set_7();
    engine::Sequence Set_9();

private:
    engine::Sequence Set_1();
    engine::Sequence Set_8();
    // Take-off: the collider solid, the body dynamic with velocity `v`; gravity does the rest.
    static void take_off(engine::Rigidbody2D& body, engine::BoxCollider2D& box, engine::Vec2 v);
    // Landing: kinematic again (it keeps whatever velocity it has, so it must have landed).
    static void land(engine::Rigidbody2D& body, engine::BoxCollider2D& box);
};

}  // namespace game
