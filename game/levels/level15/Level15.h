// Level15: the dress-up party. The big sister (anim_S2) shows off her fairy costume and her
// star wand (thanh_S2); the friend in the pirate hat (anim_S5) is ready too, but the little
// brother (s6_1, animations anim_S6_1) has no costume and cries. The friend empties the
// costume chest and finds nothing; the sister has an idea and waves her wand over him: the
// prediction, 17.6 s after quest 1. After the choice a puff of magic turns him into a little
// prince (s6 takes the place of s6_1, animations anim_S6), the sister hands him her wand (its
// sprite in her hand is hidden) and the three celebrate until the result. No movers.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"
#include "game/levels/level_script.h"

namespace game {

class Level15 : public LevelScript {
public:
    engine::Ref<engine::Animator> anim_S2;    // the big sister
    engine::Ref<engine::Animator> anim_S5;    // the friend
    engine::Ref<engine::Animator> anim_S6;    // the little brother, as the prince (s6)
    engine::Ref<engine::Animator> anim_S6_1;  // the little brother, in pyjamas (s6_1)
    engine::Ref<engine::GameObject> s6;       // the prince, switched on after the prediction
    engine::Ref<engine::GameObject> s6_1;     // the boy in pyjamas, switched off then
    engine::Ref<engine::GameObject> thanh_S2; // the wand in the sister's hand (its sprite hidden)

    static void describe_type();

private:
    engine::Sequence Set_1();
};

}  // namespace game
