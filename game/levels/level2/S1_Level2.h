// S1_Level2: on the woman's figure, so that her clips' events reach the level: each
// Set_BorringN swaps the shape above her head for the next one.
#pragma once

#include "engine/core/component.h"

namespace game {

class Level2;

class S1_Level2 : public engine::Component {
public:
    engine::Ref<Level2> level2;

    void Set_Borring1();
    void Set_Borring2();
    void Set_Borring3();
    void Set_Borring4();

    static void describe_type();
};

}  // namespace game
