// Unit_Anim: one unit of a scene's timeline (a child of Control_Level.trans_STT_Anim). After
// its delay it either hands a quest index to the level script through Quest_Level (a quest
// unit: quest_Level is set) or fires one trigger, named by index_Anim in decimal, on anim.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace game {

class Quest_Level;

class Unit_Anim : public engine::Component {
public:
    // Registered as "Unit_Anim.Info" (Design_Predict has its own Info).
    struct Info {
        float time_Delay = 0;  // seconds of game time after the previous unit's action
        engine::Ref<engine::Animator> anim;  // target of an animation unit
        int index_Anim = 0;                  // its trigger: "3" for 3
        engine::Ref<Quest_Level> quest_Level;  // set for a quest unit
        int index_Quest = 0;                   // the quest index handed to the level script
    };

    Info design;

    static void describe_type();
};

}  // namespace game
