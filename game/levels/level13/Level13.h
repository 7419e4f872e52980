// Level13: the photo in the park. A bear (anim_S2) photographs his bunny sweetheart (anim_S5)
// while a charming fox (anim_S1) walks up and chats her up; the bear, busy behind his camera
// (s2_1, animations anim_S2_1), sees it only in his second snapshot (anim_Ev_Cam). The story
// stops for the prediction 21.5 s after quest 1 with the fox holding out a rose. After the
// choice the fox (now s1_1, animations anim_S1_1) walks to her (point_S1_1), a heart rises
// over the two of them (heart_S1_1) and the bear's heart (heart_S2_1) breaks: its whole
// picture is hidden, leaving the cracked one beneath. One mover, no camera framing.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level13 : public LevelScript {
private:
    bool isMove_S1_1 = false;  // s1_1 walks towards point_S1_1 while set

public:
    engine::Ref<engine::Transform> point_S1_1;  // where the fox stops, beside the bunny
    float speed = 0;                            // world units per second of game time

    engine::Ref<engine::Animator> anim_S1;      // the fox, as drawn by s1
    engine::Ref<engine::Animator> anim_S1_1;    // the fox, as drawn by s1_1 (after the choice)
    engine::Ref<engine::Animator> anim_S2;      // the bear, as drawn by s2
    engine::Ref<engine::Animator> anim_S2_1;    // the bear behind his camera, as drawn by s2_1
    engine::Ref<engine::Animator> anim_S5;      // the bunny
    engine::Ref<engine::Animator> anim_Ev_Cam;  // the camera's flash and snapshot, played twice
    engine::Ref<engine::GameObject> ex_Heart;   // hearts rising over the couple, shown at step 1
    engine::Ref<engine::GameObject> s2;
    engine::Ref<engine::GameObject> s2_1;
    engine::Ref<engine::GameObject> s1;
    engine::Ref<engine::GameObject> s1_1;        // walks after the prediction
    engine::Ref<engine::GameObject> heart_S1_1;  // the heart over the fox and the bunny, at the end
    engine::Ref<engine::GameObject> heart_S2_1;  // the bear's heart; its sprite is hidden at the end

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
