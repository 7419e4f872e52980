// Level16: the skateboard. A girl rides her board along the park path (the path, `bg`,
// glides towards its mark while her kicking leg pushes); the camera looks ahead to a rock
// in the path, and 6 s after quest 1 the story stops for the prediction. After the choice
// the board has hit the rock and stops; she lurches (leaning forward over the board, shot
// 2), and at the third shot her 2D body `rb` is handed to physics: she tips over the nose
// of the board and tumbles onto the grass. 2.3 s later the result. One mover, for the path.
// The scene's physics: default gravity; the rider kinematic until step 5, leaning 24° over
// the board's nose by then (her lurch clip turns her about her feet), so that once dynamic
// she tips forward off the board's collider onto the ground's.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/body.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level16 : public LevelScript {
private:
    bool isMoveBg = false;  // the path's mover runs while set

public:
    engine::Ref<engine::Transform> bg;          // the park path with the rock
    engine::Ref<engine::Transform> point1;      // the path's mark: the rock at the board's nose
    float speedMove = 0;                        // world units per second of game time
    engine::Ref<engine::Animator> anim_S2;      // the rider: "1" ride, "2" lurch, "3" fall
    engine::Ref<engine::Animator> anim_Camera;  // the level's camera shots (the world's parent)
    engine::Ref<engine::Rigidbody2D> rb;        // the rider's body, kinematic until step 5

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
