// Level7: the tower of cubes. A girl (anim_S2) builds a tower of toy cubes (anim_Box) while
// her little brother (anim_S4) watches and a boy cheers her on. The boy is two objects that
// take turns: s1 walking (anim_S1), s3 standing (anim_S3). He walks up to the tower, then
// steps back twice to admire it; at each stop he is swapped for the standing figure, a star
// lights on the garland (anim_Thanh), and the three play their round: a cube goes on top and
// the tower sways a little more each time. At the last stop the toddler toddles over and
// grabs the bottom cube: the prediction. After the choice the tower topples (its cubes handed
// to physics by Ex_Level7), the camera closes in, and the girl and the boy burst into tears
// (khoc1, khoc2). Four sequences; one mover with three walks, each starting the next one.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level7 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S1;     // the boy walking
    engine::Ref<engine::Animator> anim_S2;     // the girl
    engine::Ref<engine::Animator> anim_S3;     // the boy standing
    engine::Ref<engine::Animator> anim_S4;     // the toddler
    engine::Ref<engine::Animator> anim_Box;    // the tower: "1" to "3" a cube more, "4" topples
    engine::Ref<engine::Animator> anim_Thanh;  // the garland: a star at each stop

private:
    bool isMove_S2_1 = false;  // s1 walks to point2
    bool isMove_S2_2 = false;  // s1 walks to point3
    bool isMove_S2_3 = false;  // s1 walks to point1

public:
    engine::Ref<engine::Transform> point1;  // last stop
    engine::Ref<engine::Transform> point2;  // first stop
    engine::Ref<engine::Transform> point3;  // second stop
    float speed = 0;                        // world units per second of game time
    engine::Ref<engine::Transform> point_S3_1;  // where s3 stands at the last stop
    engine::Ref<engine::Transform> point_S3_2;  // … at the first stop
    engine::Ref<engine::Transform> point_S3_3;  // … at the second stop
    engine::Ref<engine::GameObject> s3;         // the standing figure
    engine::Ref<engine::GameObject> s1;         // the walking figure, moved by the mover
    engine::Ref<engine::GameObject> khoc1;      // the girl's tears
    engine::Ref<engine::GameObject> khoc2;      // the boy's tears
    engine::Ref<engine::Animator> anim_Camera;  // the closing camera move

    void update() override;

    static void describe_type();

private:
    // The standing figure takes the walker's place at `at` (all three coordinates).
    void swap_in_standing(const engine::Transform& at);
    void swap_in_walking();
    engine::Sequence Set_1();
    engine::Sequence Set_2();
    engine::Sequence Set_3();
    engine::Sequence Set_4();
};

}  // namespace game
