// Follow_27: while enabled, keeps its object on the x and y of `target` (its own depth kept),
// exactly, with no offset. Disabled, it leaves the object where it last put it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Follow_27 : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    void update() override;

    static void describe_type();
};

}  // namespace game
