// Level18: heads down. Six children walk along a street one after another, a second apart,
// each with the eyes on a phone, towards the same spot (point_Target): an open manhole. The
// first five step into it one by one; on arriving each is handed to physics (its body turns
// dynamic), drops down the shaft and lands on the tunnel floor below, where it looks up and
// waves a warning. The sixth, s2, sets off last; eleven seconds later, at the brink, the
// story stops for the prediction. After the choice he stops, looks up just in time (his
// animation "2"), turns round (mirrored) and walks back the way he came (point_S2) before
// the result. Seven movers: five release their walker on arrival, two move s2.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level18 : public LevelScript {
private:
    // Each walker moves towards its mark while its flag is set.
    bool isMoveS6 = false, isMoveS5 = false, isMoveS3 = false, isMoveS6_2 = false, isMoveS4 = false;
    bool isMoveS2_1 = false;  // s2 towards point_Target
    bool isMoveS2_2 = false;  // s2 back towards point_S2

public:
    engine::Ref<engine::Transform> s6, s5, s3, s6_2, s4, s2;  // the six walkers
    engine::Ref<engine::Transform> point_Target;              // the open manhole
    engine::Ref<engine::Transform> point_S2;                  // where s2 walks back to
    // The first five walkers' bodies: kinematic while the movers carry them, dynamic on arrival.
    engine::Ref<engine::Rigidbody2D> rb_s6, rb_s5, rb_s3, rb_s6_2, rb_s4;
    float speedMove = 0;  // every mover's speed, world units per second of game time
    engine::Ref<engine::Animator> anim_S6, anim_S5, anim_S3, anim_S6_2, anim_S4, anim_S2;

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
