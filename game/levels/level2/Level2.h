// Level2: the critic. A couple (a woman S1 and her man S2, moved together as `couple`) walks
// from stop to stop. At each stop he turns into the critic (S3) and points at her; her shape
// above her head changes and falls apart piece by piece, she holds her head up and they walk
// on. After the fourth stop another woman (S4) comes on happy, shows her love, offers her
// heart and walks up to him; he is surprised, and the story stops for the prediction. Then
// S1 is surprised, he thinks it over, takes S4's heart and walks off with her; the camera
// pans after them and the result is shown.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level2 : public LevelScript {
private:
    bool isMove_1 = false;
    bool enb_Heart_1 = false;
    int index_ChiTro = 1;  // the next criticism, 1 to 4; 5 after the last
    bool is_Move_S4 = false;
    bool move_S2_Get_Heart = false;
    bool move_S2_S4 = false;

public:
    float speed_Move = 0;  // every walk, world units per second of game time
    engine::Ref<engine::Transform> couple;
    engine::Ref<engine::Transform> point1, point2, point3, point4;
    engine::Ref<engine::Transform> target_Point;
    engine::Ref<engine::Animator> anim_S1, anim_S2, anim_S3, anim_S4;
    engine::Ref<engine::GameObject> heart;
    engine::Ref<engine::Transform> point_Heart_1, point_Heart_2, point_Heart_3, point_Heart_4;
    engine::Ref<engine::Transform> target_Heart;
    engine::Ref<engine::GameObject> vuong, nguGiac, tron, tamGiac, vuongNho;
    engine::Ref<engine::GameObject> s1, s2, s3, s4;
    engine::Ref<engine::Transform> trans_Ex;
    engine::Ref<engine::GameObject> icon_Yeu_S4, icon_Yeu_S2;
    engine::Ref<engine::Transform> point_S4;
    engine::Ref<engine::Transform> point_S2_Get_Heart;
    engine::Ref<engine::GameObject> s2_Heart, s4_4_Heart;
    engine::Ref<engine::Transform> point_S2_S4;
    engine::Ref<engine::Transform> s4_Move_Scale;
    engine::Ref<engine::Animator> anim_Camera;

    void start() override;
    void update() override;
    void Set_Quest_Unit(int index) override;

    // Called by animation events (Set_Borring_* through S1_Level2) and by the shapes.
    void Set_Borring_1();
    void Set_Borring_2();
    void Set_Borring_3();
    void Set_Borring_4();
    void Set_NgangDau();
    void Set_NgangDau2();
    void Set_NgangDau3();
    void Set_NgangDau4();
    void Set_End_ChiTro();

    static void describe_type();

private:
    void skip_walk_in_beyond_screen();
    void Delay_Heart();
    void Set_S3_ChiTro();
    void Delay_Set_ChiTro();
    void Delay_S4_Happy();
    void Delay_Icon_Yeu();
    void Delay_Dua_TraiTim();
    void Delay_Move_S4();
    void S2_BatNgo();
    void S1_BatNgo();
    void Delay_Move_S2_S4();
    engine::Sequence S3_SuyNghi();
    engine::Sequence Delay_Anim_Camera();
};

}  // namespace game
