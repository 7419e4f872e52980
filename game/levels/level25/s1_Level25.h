// s1_Level25: sits on the boy's animated object and hands his clips' events (the moments he
// gives a thing away) on to the level script.
#pragma once

#include "engine/core/component.h"

namespace game {

class Level25;

class s1_Level25 : public engine::Component {
public:
    engine::Ref<Level25> level25;

    void Set_Dis_Book();
    void Set_Dis_Music();
    void Set_Dis_Art();

    static void describe_type();
};

}  // namespace game
