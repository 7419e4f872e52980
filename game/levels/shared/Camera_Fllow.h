// Camera_Fllow: keeps its object (a camera) at the offset from `target` it had before its first
// frame. It moves in late_update, after every per-frame update, so it frames where the target
// ended the frame. Disabled, it stands where it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Camera_Fllow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    void start() override;
    void late_update() override;

    static void describe_type();

private:
    float x_distance = 0;
    float y_distance = 0;
};

}  // namespace game
