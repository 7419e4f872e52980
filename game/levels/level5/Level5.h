// Level5: too shy, too proud. S1 (anim_S1) falls for S2 and walks over with a flower; S2 turns
// away in shyness and he trudges back; then S2 takes heart and walks over with a letter, and S1,
// still hurt, turns away in his turn. The sky (anim_Thanh) follows their hopes: "1" to "4" as the
// first four walks begin. At last both show their love again and set off towards each other,
// and 0.4 s later the story stops for the prediction. After the choice they meet in the middle,
// the camera closes in and the result follows 8 s later.
//
// Each character's walk to the meeting point has 2.5 s of game time before the walk back is
// ordered: the scene's speed_Move and marks must let it arrive by then, or its two flags pull it
// both ways and the story stalls before the prediction.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level5 : public LevelScript {
private:
    bool isMove1 = false;        // S1 walks to point_S1
    bool isMove1_Start = false;  // S1 walks to point_S1_Start
    bool isMove1_End = false;    // S1 walks to point_S1_End
    bool isMove2_End = false;    // S2 walks to point_S2_End
    bool isMove2 = false;        // S2 walks to point_S2
    bool isMove2_Start = false;  // S2 walks to point_S2_Start

public:
    engine::Ref<engine::Transform> trans_S1;        // S1, moved by the mover
    engine::Ref<engine::Transform> point_S1;        // where S1 goes to meet S2
    engine::Ref<engine::Transform> point_S1_Start;  // S1's start place, where it walks back to
    engine::Ref<engine::Transform> point_S1_End;    // S1's end place
    engine::Ref<engine::Transform> trans_S2;        // S2, moved by the mover
    engine::Ref<engine::Transform> point_S2;        // where S2 goes to meet S1
    engine::Ref<engine::Transform> point_S2_Start;  // S2's start place
    engine::Ref<engine::Transform> point_S2_End;    // S2's end place
    float speed_Move = 0;                           // every walk, world units per second of game time
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> icon_Yeu_S1;  // S1's love icon; its object is switched off and on
    engine::Ref<engine::Animator> icon_Yeu_S2;  // S2's love icon
    engine::Ref<engine::Animator> anim_Thanh;   // fired "1" to "4" as the first four walks begin
    engine::Ref<engine::Animator> anim_Camera;  // the closing shot ("5", narrow "A5")

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
    engine::Sequence Set_2();
    engine::Sequence Set_3();
};

}  // namespace game
