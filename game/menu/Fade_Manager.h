// Fade_Manager: on the director's fade overlay. The cover animation calls Set_Play when the
// screen is fully covered; it performs the pending scene change.
#pragma once

#include "engine/core/component.h"

namespace game {

class Manager_Level;

class Fade_Manager : public engine::Component {
public:
    engine::Ref<Manager_Level> manager_Level;

    void Set_Play();

    static void describe_type();
};

}  // namespace game
