// Level30: the boy, the heart and the flowers. A shy boy (s1) walks up to a girl (s5) and
// offers her a heart; she shakes her head and walks off to the right, and he cries while the
// camera, which followed him so far, stops. Another boy (S2) walks in with flowers for her.
// The first boy wipes his tears and follows; the girl turns, walks back towards him and
// stops, thinking: the story stops for the prediction 38 s after quest 1. After the choice
// he holds out his heart and walks up, she takes it, and the boy with the flowers is left
// standing; the result follows 9.4 s later. Four movers with no arrival test.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"
#include "game/levels/shared/Camera_Fllow.h"

namespace game {

class Level30 : public LevelScript {
private:
    bool isMoveS1 = false;    // s1 level towards point_Target_2's x
    bool isMoveS5 = false;    // s5 to point_Target_2
    bool isMoveS5_1 = false;  // s5 back to point_Target_1
    bool isMoveS2 = false;    // s2 to point_Target_2

public:
    float speed_S1 = 0;  // the s1 mover, world units per second of game time
    float speed_S5 = 0;  // the other three movers
    engine::Ref<engine::Transform> s1;
    engine::Ref<engine::Transform> s5;
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> point_Target_1;
    engine::Ref<engine::Transform> point_Target_2;
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_S5;
    engine::Ref<engine::Animator> anim_Gai_S1;
    engine::Ref<engine::Animator> anim_Gai_S5;
    engine::Ref<engine::GameObject> traiTim;  // the boy's heart; only its clips touch it
    engine::Ref<Camera_Fllow> camera_Fllow;
    engine::Ref<engine::GameObject> khoc;  // the boy's tears

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
