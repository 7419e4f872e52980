// S2_Level10: sits beside the judge's animator so that an event of his clip can hide the cup
// on the table (Set_Dis_Cup, passed on to the level script).
#pragma once

#include "engine/core/component.h"
#include "game/levels/level10/Level10.h"

namespace game {

class S2_Level10 : public engine::Component {
public:
    engine::Ref<Level10> level10;

    void Set_Dis_Cup();

    static void describe_type();
};

}  // namespace game
