// Level14: the egg in the meadow. A big egg (anim_Trans, eleven stages over the whole story)
// sits in its nest; a little fox (s6, animations anim_S6) comes along (to point_S6_1), sits
// down to watch it wobble and crack through the evening into the night, until the shell
// lifts and two eyes peek out: the prediction, 36.8 s after quest 1. After the choice the
// fox creeps closer (towards point_S6_2), jumps back when the shell bursts, then goes to the
// baby dragon that hatched; the camera zooms in on the two of them (Set_Zoom_Camera) and the
// result follows 13 s later. Two movers, both for s6.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level14 : public LevelScript {
public:
    engine::Ref<engine::Transform> s6;  // the fox, moved by both movers

private:
    bool isMove_S6_1 = false;  // s6 walks towards point_S6_1 while set
    bool isMove_S6_2 = false;  // s6 walks towards point_S6_2 while set

public:
    engine::Ref<engine::Transform> point_S6_1;  // where the fox sits to watch the egg
    engine::Ref<engine::Transform> point_S6_2;  // right beside the nest
    float speed = 0;                            // both movers, world units per second of game time
    engine::Ref<engine::Animator> anim_Trans;   // the egg, its nest and the sky, stages "1" to "11"
    engine::Ref<engine::Animator> anim_S6;      // the fox's animations
    engine::Ref<engine::Animator> anim_Camera;  // the level's camera shot ("14", narrow "A14")

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
    // One step of the standard mover of s6 towards `mark`; false once it has arrived.
    bool Move_S6(const engine::Transform& mark);
};

}  // namespace game
