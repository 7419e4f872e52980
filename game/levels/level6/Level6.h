// Level6: the balloon story. Two friends in a cactus garden, each with a heart balloon. They
// quarrel in turns (the angry icons over each), the girl turns sad, the boy pops her balloon
// and laughs, and the story stops for the prediction. After the choice his own balloon meets
// the cactus, the camera closes in on the two and the result is shown. The story's moves are
// one scene animation (anim_Trans); this script fires it, the icons and the two bursts.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level6 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_Trans;       // the scene's story animation
    engine::Ref<engine::Animator> icon_S1_TucGian;  // the girl's angry icon
    engine::Ref<engine::Animator> icon_S1_Buon;     // the girl's sad icon
    engine::Ref<engine::Animator> icon_S2_TucGian;  // the boy's angry icon
    engine::Ref<engine::Animator> icon_S2_HaHa;     // the boy's laughing icon
    engine::Ref<engine::SpriteRenderer> sprite_Heart1;  // the girl's balloon
    engine::Ref<engine::SpriteRenderer> sprite_Heart2;  // the boy's balloon
    engine::Ref<engine::GameObject> ex_Heart1;       // burst of the first balloon
    engine::Ref<engine::GameObject> ex_Heart2;       // burst of the second balloon
    engine::Ref<engine::Animator> anim_Camera;       // the closing camera move

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
