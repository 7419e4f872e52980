// Level19: the school bus. The bus (anim_Trans, seven stages) drives up to the stop where a
// girl (s2) waits for her friend; the boy (s6, animations anim_S6) comes running late towards
// the stop (point1) and arrives just as the doors shut and the bus pulls away: the
// prediction, 15.1 s after quest 1. After the choice the driver, who saw them in his mirror,
// stops and opens the doors again; the level's camera takes three shots in the order 2, 3, 1
// (Set_Camera_Level19): the driver waving them in, the two now inside at the windows (the
// boy's object and s2 are switched off with that shot), and the wide view of the bus driving
// off. The result follows 2 s after the last shot. One mover, for s6.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level19 : public LevelScript {
private:
    bool isMoveS6 = false;  // s6 runs towards point1 while set

public:
    engine::Ref<engine::Transform> s6;          // the boy, moved by the mover
    engine::Ref<engine::Transform> point1;      // the stop, by the bus door
    float speedMove = 0;                        // world units per second of game time
    engine::Ref<engine::Animator> anim_Trans;   // the bus and its driver, stages "1" to "7"
    engine::Ref<engine::Animator> anim_S6;      // the boy's animations (switched off at step 13)
    engine::Ref<engine::GameObject> s2;         // the girl at the stop (switched off at step 13)
    engine::Ref<engine::Animator> anim_Camera;  // the level's camera shots

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
