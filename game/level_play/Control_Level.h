// Control_Level: plays the scene's timeline once, from the first frame. Each child of
// trans_STT_Anim, in hierarchy order, is one Unit_Anim; each unit waits its delay in game
// time (so the prediction's frozen time holds it) and then acts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "game/level_play/Unit_Anim.h"

namespace game {

class Control_Level : public engine::Component {
public:
    engine::Ref<engine::Transform> trans_STT_Anim;  // the units' parent
    std::vector<engine::Ref<::game::Unit_Anim>> Unit_Anim;  // collected before the first frame

    void start() override;

    static void describe_type();

private:
    engine::Sequence Load_Level();
};

}  // namespace game
