// Level9: the bench, told twice. A boy walks up to a girl on a park bench and offers his
// heart; she stands up and walks off with it, and he turns and goes the other way. After a
// fade a second boy walks up to a second girl on the same bench: she stands up and sets
// off, and the story stops for the prediction. After the choice she stops with a little
// dip, the camera cuts close and back, the two are gone from the bench and the closing zoom
// shows how it ended. One mover for six walks; the camera rig is the controller's first
// child, reached by index.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level9 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_Trans;  // the story's scene changes
    engine::Ref<engine::Animator> anim_S2_1;   // the first girl, standing
    engine::Ref<engine::Animator> anim_S1_1;   // the second girl, standing
    engine::Ref<engine::Animator> anim_S6;     // the first boy
    engine::Ref<engine::Animator> anim_S5;     // the second boy

private:
    bool isMove_S6_1 = false;  // the first boy walks up to the bench
    bool isMove_S6_2 = false;  // the first boy walks away
    bool isMove_S5_1 = false;  // the second boy walks up to the bench
    bool isMove_S5_2 = false;  // the second boy's last walk

public:
    engine::Ref<engine::Transform> s6;
    engine::Ref<engine::Transform> s5;
    engine::Ref<engine::Transform> point_S6_1;
    engine::Ref<engine::Transform> point_S6_2;
    engine::Ref<engine::Transform> point_S5_1;
    engine::Ref<engine::Transform> point_S5_2;

private:
    bool isMove_S2_1 = false;  // the first girl walks off
    bool isMove_S1_1 = false;  // the second girl sets off

public:
    engine::Ref<engine::Transform> s2_1;  // starts inactive
    engine::Ref<engine::Transform> s1_1;  // starts inactive
    engine::Ref<engine::Transform> s2;    // the first girl seated: its children are her picture parts
    engine::Ref<engine::Transform> s1;    // the second girl seated, likewise
    engine::Ref<engine::Transform> point_S2_1;
    engine::Ref<engine::Transform> point_S1_1;
    float speed = 0;  // every walk, world units per second of game time
    engine::Ref<engine::GameObject> ex_Heart_S6;
    engine::Ref<engine::GameObject> ex_Heart_S5;
    engine::Ref<engine::GameObject> heart_S2_1;
    engine::Ref<engine::Transform> trans_Save_Camera;  // the camera's place just after the choice
    engine::Ref<engine::Transform> trans_Save_Start;   // the camera's starting place
    engine::Ref<engine::Animator> anim_Camera;         // the level's camera shots ("Set9", the closing zoom)
    engine::Ref<engine::Camera> camera_X;              // the camera moved to the saved places
    engine::Ref<engine::Animator> anim_Fade;           // the fade between the two tellings

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
