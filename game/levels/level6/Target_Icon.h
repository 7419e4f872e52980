// Target_Icon: keeps two icons over a moving figure without making them its children (so a
// figure turned by a mirrored scale does not mirror its icons, and a hop does not bob them).
// Every frame both icons go to this object's x and depth at the first icon's own height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Target_Icon : public engine::Component {
public:
    engine::Ref<engine::Transform> icon1;
    engine::Ref<engine::Transform> icon2;

    void update() override;

    static void describe_type();
};

}  // namespace game
