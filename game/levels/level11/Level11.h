// Level11: third time lucky. A girl (s1) is visited by three boys in turn; each walks up, his
// hearts rise, and she turns the first two down: they back off, turn and hurry away. The
// third she likes: she leans in, in front of him, and he is so flustered that he hurries off
// in front of her, stops and looks back, and the story stops for the prediction. After the
// choice their two hearts fly together into one (Heart_Gop) and the two walk into a hug.
// Seven movers on four characters; the draw order of s1 and s5 changes twice.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level11 : public LevelScript {
public:
    engine::Ref<engine::Transform> s1;  // the girl
    engine::Ref<engine::Transform> s3;  // the first visitor
    engine::Ref<engine::Transform> s4;  // the second visitor
    engine::Ref<engine::Transform> s5;  // the third visitor
    engine::Ref<engine::Animator> anim_S1;
    engine::Ref<engine::Animator> anim_S3;
    engine::Ref<engine::Animator> anim_S4;
    engine::Ref<engine::Animator> anim_S5;

private:
    bool isMove_S1_1 = false;

public:
    engine::Ref<engine::Transform> point_S1_1;  // where she stands to meet her visitors

private:
    bool isMove_S3_1 = false;  // arrival
    bool isMove_S3_2 = false;  // departure

public:
    engine::Ref<engine::Transform> point_S3_1;
    engine::Ref<engine::Transform> point_S3_2;

private:
    bool isMove_S4_1 = false;
    bool isMove_S4_2 = false;

public:
    engine::Ref<engine::Transform> point_S4_1;
    engine::Ref<engine::Transform> point_S4_2;

private:
    bool isMove_S5_1 = false;
    bool isMove_S5_2 = false;

public:
    engine::Ref<engine::Transform> point_S5_1;
    engine::Ref<engine::Transform> point_S5_2;
    float speed = 0;  // the base walk, world units per second of game time; departures go faster
    engine::Ref<engine::GameObject> ex_Heart_S3;
    engine::Ref<engine::GameObject> ex_Heart_S4;
    engine::Ref<engine::GameObject> ex_Heart_S5;
    engine::Ref<engine::GameObject> heart_1;       // her heart
    engine::Ref<engine::GameObject> heart_5;       // his heart; only its sprite is hidden at the merge
    engine::Ref<engine::GameObject> heart_Gop_To;  // the big piece of the merged heart
    engine::Ref<engine::GameObject> heart_Gop_Nho; // the small piece
    engine::Ref<engine::GameObject> heart_Gop;     // the merged heart

    void update() override;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
