// Level23: the house of cards. One large animated object (anim_Trans) carries the whole
// story through ten stages: a child builds a house of cards floor by floor on a table while
// a swinging fan (ex_Quat, switched on at the start) blows across the room. The last card
// goes on top as the fan turns towards the house, and the story stops for the prediction
// 21.4 s after quest 1. 3.3 s after the story resumes the level's camera closes in on the
// house (normal or narrow shot), the last stage plays and the result follows. No movers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level23 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_Trans;     // the room, the child, the cards and the fan
    engine::Ref<engine::GameObject> ex_Quat;      // the fan's wind, switched on at step 1
    engine::Ref<engine::Animator> anim_Camera;    // the level's camera shots

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
