// Level29: the wall. Under physics, three children walk to the right by velocity (the
// walkers run once per physics step) towards a low step and a high wall: the little one
// (s5) walks a little and stops to watch; s4 hops onto the step, makes a big jump onto the
// wall and walks on; s3 does the same; then s5 walks up to the step and gets ready: the
// prediction, 26 s after quest 1. After the choice she jumps, lands on the step, looks up at
// the wall, turns and runs back, and cries. 9 s later the result.
// The scene makes the kicks land where the story needs them: gravity (0, -30) (at the
// default -9.81 a kick of 17 would rise 15 units), friction 0.4 on feet and ground (landings
// stop within a few tenths; a walk runs at about 0.8 of speed_Rb), rotation frozen, and one
// collider group for the three, who walk past one another.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/body.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level29 : public LevelScript {
public:
    // Walkers: while set, the body's velocity is (speed_Rb, 0), or (-speed_Rb, 0) for
    // isMoveS5_1, written every physics step.
    bool isMoveS3 = false;
    bool isMoveS4 = false;
    bool isMoveS5 = false;
    bool isMoveS5_1 = false;
    float speed_S1 = 0;  // not used by the level's code
    float speed_S5 = 0;  // not used by the level's code
    float speed_Rb = 0;  // walking speed, world units per second (step 34 adds 0.5)
    engine::Ref<engine::Transform> s3;  // not used by the level's code
    engine::Ref<engine::Transform> s4;  // not used by the level's code
    engine::Ref<engine::Transform> s5;  // mirrored at step 34
    engine::Ref<engine::Transform> point_Target_1;  // not used by the level's code
    engine::Ref<engine::Transform> point_Target_2;  // not used by the level's code
    engine::Ref<engine::Rigidbody2D> rb_S3;
    engine::Ref<engine::Rigidbody2D> rb_S4;
    engine::Ref<engine::Rigidbody2D> rb_S5;
    engine::Ref<engine::Animator> anim_S3;
    engine::Ref<engine::Animator> anim_S4;
    engine::Ref<engine::Animator> anim_S5;

    void fixed_update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
