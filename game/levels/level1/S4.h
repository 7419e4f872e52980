// S4: Level 1's companion on figure S4. An event of S4's own animation calls
// Set_Dis_Diamond when her diamond is taken; nothing in the code calls it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class S4 : public engine::Component {
public:
    engine::Ref<engine::GameObject> ig_Dimond;  // S4's diamond picture

    void Set_Dis_Diamond();

    static void describe_type();
};

}  // namespace game
