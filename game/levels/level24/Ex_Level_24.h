// Ex_Hoa_Level_24 and Ex_Bg_Level_24: bursts. Each, once, before its first frame awake, gives
// the 2D bodies of its first children their velocities (the flower's petals drift down and
// apart, the worry's pieces are thrown upwards); physics does the rest. Waking again later
// throws nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class Ex_Hoa_Level_24 : public engine::Component {
public:
    void start() override;
    static void describe_type();
};

class Ex_Bg_Level_24 : public engine::Component {
public:
    void start() override;
    static void describe_type();
};

}  // namespace game
