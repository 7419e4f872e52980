// Level21: the quarrel. A boy (anim_S1) brings the girl (anim_S2) a flower; she turns away and
// the flower (hoa) falls apart petal by petal (ex_Hoa, seven pieces); he shows their photo
// (ig) and it breaks in two (ex_Ig); storm clouds gather over them (ex_Quat1, ex_Quat2, made
// to loop; the second flares up again) and the story stops for the prediction. After the
// choice the camera takes three shots while the heart between them (heart) cracks and falls
// to pieces (ex_Heart, seven), tears come (khoc2..4) and both walk off the scene. The pieces
// fall by the scene's physics; no movers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"
#include "engine/render/render.h"
#include "game/levels/level_script.h"

namespace game {

class Level21 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S1;       // the boy
    engine::Ref<engine::Animator> anim_S2;       // the girl
    engine::Ref<engine::GameObject> ex_Hoa;      // the broken flower: pieces 0..6
    engine::Ref<engine::GameObject> ex_Heart;    // the broken heart: pieces 0..6
    engine::Ref<engine::GameObject> ex_Ig;       // the broken photo: pieces 0 and 1
    engine::Ref<engine::GameObject> hoa;         // the whole flower
    engine::Ref<engine::GameObject> ig;          // the whole photo
    engine::Ref<engine::GameObject> heart;       // the whole heart
    engine::Ref<engine::Animator> anim_Camera;   // the world's parent, framed by the controller
    engine::Ref<engine::ParticleSystem> ex_Quat1;  // storm over the boy
    engine::Ref<engine::ParticleSystem> ex_Quat2;  // storm over the girl, flaring up again at step 16
    engine::Ref<engine::GameObject> s1;
    engine::Ref<engine::GameObject> s2;
    engine::Ref<engine::GameObject> khoc2;
    engine::Ref<engine::GameObject> khoc3;
    engine::Ref<engine::GameObject> khoc4;

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
