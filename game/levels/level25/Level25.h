// Level25: the walk to school. A teacher (s2) leads two children to the school gate
// (point_Target) in short walks: a boy (s1) with his book, his little guitar and his paints,
// and a new girl (s4) who has nothing. At each stop the boy gives her one of his things (the
// animation events hide book, music and art on him; she is seen holding them). With his
// hands empty, she hurries up to him, one hand behind her back, and the story stops for the
// prediction 43.1 s after quest 1. After the choice she hands him a drawing of the two of
// them, the camera closes in and the boy and the teacher beam; the result follows 7.3 s later.
// Three movers with no arrival test: a walker that reaches the gate stays on it.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level25 : public LevelScript {
private:
    bool isMoveS1 = false;  // the boy walks to the gate while set
    bool isMoveS2 = false;  // the teacher walks to the gate while set
    bool isMoveS4 = false;  // the girl walks to the gate while set

public:
    float speed = 0;  // all three walkers, world units per second of game time
    engine::Ref<engine::Transform> s2;
    engine::Ref<engine::Transform> s1;
    engine::Ref<engine::Transform> s4;
    engine::Ref<engine::Transform> point_Target;  // the school gate
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S2;
    engine::Ref<engine::Animator> anim_S4;
    engine::Ref<engine::GameObject> book;   // the boy's book, hidden when he gives it away
    engine::Ref<engine::GameObject> music;  // his little guitar
    engine::Ref<engine::GameObject> art;    // his paint box
    engine::Ref<engine::Animator> anim_Camera;  // the close-up after the choice

    void update() override;

    // Hooks for the boy's animation events (through s1_Level25).
    void Set_Dis_Book();
    void Set_Dis_Music();
    void Set_Dis_Art();

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
