// Level1: the diamond. S3 offers S4 a rose and she says yes; S6, a rich stranger in dark
// glasses, struts in, sneers at S3 (icon_KhinhBi) and dazzles S4 (icon_Yeu_S4), then struts off.
// Day turns to dusk and to night (bg_Out1, bg_Out2 removed) while S4 drifts away from S3 (quests
// 4 and 5); S3 is gone and the bored moon (figure S2) comes out. S6 comes back to her, looks
// past her and smirks at her diamond, and the story stops for the prediction. After the choice
// her diamond is gone from her hand, the moon gasps, and S6 strolls off with it while the camera
// closes in on S4 in tears.
//
// The scene's timeline hands the script its seven quest indexes; S6's four walks are the
// mover's, and the arrival of the betrayal walk starts Set_Buon.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level1 : public LevelScript {
public:
    engine::Ref<engine::GameObject> s1;  // S3 offering the rose, shown at the start
    engine::Ref<engine::GameObject> s2;  // the moon, out from quest 6
    engine::Ref<engine::Animator> s3;    // S3 after the yes, until quest 6
    engine::Ref<engine::GameObject> s4;  // not used by the script
    engine::Ref<engine::GameObject> s5;  // not used by the script
    engine::Ref<engine::GameObject> s6;  // S6, moved by the mover
    engine::Ref<engine::GameObject> icon_Yeu;        // the love icon of the start
    engine::Ref<engine::Animator> icon_KhinhBi;      // S6's sneer, 0.2 s after its first arrival

private:
    bool is_S6_Betray = false;  // S6 walks to s6_Betray_Point2

public:
    engine::Ref<engine::Transform> s6_Betray_Point1;  // where S6 comes back from, and goes off to
    engine::Ref<engine::Transform> s6_Betray_Point2;  // beside S4, the end of the betrayal walk

private:
    bool is_S6_Betray_Step2 = false;  // S6 walks back to s6_Betray_Point1
    bool is_S6_Move = false;          // S6 walks to s6_Point2

public:
    engine::Ref<engine::Animator> anim_S6;
    engine::Ref<engine::Transform> s6_Point1;  // where S6 walks off to after its first arrival
    engine::Ref<engine::Transform> s6_Point2;  // the end of S6's first walk
    float speed_s6 = 0;                        // three of S6's walks, world units per second of game time
    float time_Delay_S6_Step1 = 0;             // game seconds from S6's first arrival to its walk off

private:
    bool is_S6_Step1 = false;  // S6 walks to s6_Point1

public:
    engine::Ref<engine::Animator> anim_S4;
    engine::Ref<engine::Animator> icon_Yeu_S4;  // hearts over S4; its object goes with quest 3
    engine::Ref<engine::Transform> trans_S3;
    engine::Ref<engine::Transform> trans_S4;
    engine::Ref<engine::Transform> S3_1;  // S3's and S4's marks for quest 4
    engine::Ref<engine::Transform> S3_2;  // and for quest 5
    engine::Ref<engine::Transform> S4_1;
    engine::Ref<engine::Transform> S4_2;
    engine::Ref<engine::GameObject> bg_Out1;  // the day, removed by quest 4
    engine::Ref<engine::GameObject> bg_Out2;  // the dusk, removed by quest 5
    engine::Ref<engine::Animator> anim_S2;     // the moon's animations
    engine::Ref<engine::Animator> anim_Camera;  // the closing shot ("1", narrow "A1")

    void Set_Quest_Unit(int index) override;
    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_Buon();
    void Delay_S6_Step1();
    void Delay_icon_KhinhBi();
    void Delay_Yeu_S4();
    void Delay_Icon_YeuS4();
    void Delay_S2_Boring3();  // a hook for the scene's animation events
};

}  // namespace game
