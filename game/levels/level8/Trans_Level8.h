// Trans_Level8: a hook for an animation event of the Level 8 scene: Step1 starts Level8's
// sequence Set_2. The scene wires no event to it, so Set_2 starts once, on the girl's
// arrival (a second start would replay the rest of the story and ask twice).
#pragma once

#include "engine/core/component.h"

namespace game {

class Level8;

class Trans_Level8 : public engine::Component {
public:
    engine::Ref<Level8> level8;

    void Step1();

    static void describe_type();
};

}  // namespace game
