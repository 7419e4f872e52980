// Level3: the quarrel. Two people (S1 and S2) shout at each other and the heart between them
// breaks: its pieces fall one by one. A square shows and falls apart too, and the story stops
// for the prediction. Then a circle shows and falls apart; in slow motion the heart's pieces
// fly back to their places, S1 walks up with the mended heart, S2 follows, the camera closes
// in and the result is shown. The falling shapes are Ex_NguGiac (shared), the return is
// Save_Heart with a Move_Heart on each piece (this folder).
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Save_Heart;

class Level3 : public LevelScript {
public:
    engine::Ref<engine::Animator> animS1;
    engine::Ref<engine::Animator> animS2;
    engine::Ref<engine::GameObject> ex_Quat_1;
    engine::Ref<engine::GameObject> ex_Quat_2;
    engine::Ref<engine::GameObject> heart_Break;
    engine::Ref<engine::GameObject> heart_Ig;
    engine::Ref<engine::GameObject> tron_Ig;
    engine::Ref<engine::GameObject> tron;
    engine::Ref<engine::GameObject> vuong_Ig;
    engine::Ref<engine::GameObject> vuong;
    engine::Ref<Save_Heart> save_Heart;
    engine::Ref<engine::Transform> s1;
    engine::Ref<engine::Transform> s2;
    float speed = 0;  // S1's and S2's walk, world units per second of game time
    engine::Ref<engine::GameObject> trans_Heart_S1;

private:
    bool isMove_S1 = false;

public:
    engine::Ref<engine::Transform> point1;

private:
    bool isMove_S2 = false;

public:
    engine::Ref<engine::Transform> point2;
    engine::Ref<engine::Animator> anim_Camera;

    void Set_Quest_Unit(int index) override;
    void update() override;

    // Called by the shapes (Ex_NguGiac) once all their pieces are falling, and by Save_Heart
    // once the fifth heart piece is home.
    void Heart_Break_Complete();
    void Set_Vuong();
    void Set_Tron();
    void Set_Slow_Heart_Complete();

    static void describe_type();

private:
    void Delay_S2_Move();
    void Delay_Camera();
    engine::Sequence S1_Quat();
    engine::Sequence Heart_Break_Complete_1();
    engine::Sequence Vuong_Complete();
    engine::Sequence Tron_Complete();
    engine::Sequence Slow_Heart_Complete();
};

}  // namespace game
