// Level4: the house he built. S2 and S6 are in love; S2 goes from stall to stall and gives his
// time (the clock), his money and his heart, and with each a piece of their little house goes
// up on the hill. Back by S6 he is proud of it; then S3, a rich stranger, strolls in with a gift,
// unwraps a huge diamond ring, and the story stops for the prediction. After the choice S6 turns
// to face S3, a broken heart hangs over S2, her heart turns to gold, she walks over to S3 and
// takes his arm, and the camera closes in on S2 before the result.
//
// Seven sequences; each arrival of the one mover starts the next (point1 → Set_2 … point_S6_1 →
// Set_7). The stalls' icons stop being drawn when used, but their objects stay.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level4 : public LevelScript {
public:
    engine::Ref<engine::Animator> s6;        // S6, who leaves
    engine::Ref<engine::Animator> s2;        // S2, who gives everything
    engine::Ref<engine::Animator> s3;        // S3, the rich stranger
    engine::Ref<engine::Animator> icon_Yeu;  // the couple's love icon; its object goes in Set_1
    engine::Ref<engine::Transform> trans_S2;
    engine::Ref<engine::Transform> trans_S3;
    engine::Ref<engine::Transform> trans_S6;
    engine::Ref<engine::Transform> point1;      // the clock stall
    engine::Ref<engine::Transform> point2;      // the money stall
    engine::Ref<engine::Transform> point3;      // the heart stall
    engine::Ref<engine::Transform> point4;      // back beside S6
    engine::Ref<engine::Transform> point_S3_1;  // where S3 stops
    engine::Ref<engine::Transform> point_S6_1;  // S6's end point, by S3

private:
    bool isMove1 = false;
    bool isMove2 = false;
    bool isMove3 = false;
    bool isMove4 = false;
    bool isMove_S3_1 = false;
    bool isMove_S6_1 = false;

public:
    float speed_Move = 0;  // every mover, world units per second of game time
    engine::Ref<engine::GameObject> bg_Clock;  // the clock stall, gone once used
    engine::Ref<engine::GameObject> bg_Money;  // never changed by the script
    engine::Ref<engine::GameObject> bg_Heart;  // never changed by the script
    engine::Ref<engine::GameObject> bg_1;      // the house's walls
    engine::Ref<engine::GameObject> bg_2;      // its roof
    engine::Ref<engine::GameObject> bg_3;      // its heart and flowers
    engine::Ref<engine::SpriteRenderer> icon_Clock;
    engine::Ref<engine::SpriteRenderer> icon_Money;
    engine::Ref<engine::SpriteRenderer> icon_Heart;
    engine::Ref<engine::Animator> icon_Yeu_S6;      // S6's own love icon; its object goes in Set_5
    engine::Ref<engine::GameObject> bg_S3;          // S3's gift, gone when he shows the ring
    engine::Ref<engine::GameObject> heart_Black;    // the broken heart over S2
    engine::Ref<engine::GameObject> bg_S6_Heart;    // S6's heart turned to gold
    engine::Ref<engine::GameObject> heart_S6;       // S6's pink heart
    engine::Ref<engine::Animator> anim_Camera;      // the closing shot ("4", narrow "A4")

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
    engine::Sequence Set_2();
    engine::Sequence Set_3();
    engine::Sequence Set_4();
    engine::Sequence Set_5();
    engine::Sequence Set_6();
    engine::Sequence Set_7();
};

}  // namespace game
