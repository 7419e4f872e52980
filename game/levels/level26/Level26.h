// Level26: the piñata. A blindfolded boy (s2) dashes at the piñata (anim_Thanh) three times;
// each swing cracks it a stage further while his mother (anim_S1) cheers, and at the third it
// bursts (its pieces, Ex_Thanh_Level26, fly apart and fade). He comes away with the sweets.
// A smaller girl in green (s1_Xanh) arrives too late, finds nothing left and starts to cry,
// and the story stops for the prediction 44.61 s after quest 1. After the choice the boy
// shares his sweets and the two walk off together, mirrored, towards their first marks.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level26 : public LevelScript {
private:
    bool isMoveS2 = false;         // the boy towards s2_Point_Target_2
    bool isMoveS2_1 = false;       // the boy towards s2_Point_Target_1
    bool isMoveS1_Xanh = false;    // the girl towards s1_Point_Target_2
    bool isMoveS1_Xanh_1 = false;  // the girl towards s1_Point_Target_1

public:
    float speed = 0;  // all four movers, world units per second of game time
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> s1_Xanh;
    engine::Ref<engine::Transform> s2_Point_Target_1;
    engine::Ref<engine::Transform> s2_Point_Target_2;
    engine::Ref<engine::Transform> s1_Point_Target_1;
    engine::Ref<engine::Transform> s1_Point_Target_2;
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S1_Xanh;
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_Thanh;

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
