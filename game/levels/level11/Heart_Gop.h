// Heart_Gop: the merged heart's two pieces drawing together. Every frame while is_Move is set
// each piece moves in the plane towards its resting mark (depth 0); there is no arrival test,
// so a piece that has reached its mark simply stays on it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class Heart_Gop : public engine::Component {
public:
    engine::Ref<engine::Transform> default_To;   // resting mark of the big piece
    engine::Ref<engine::Transform> default_Nho;  // resting mark of the small piece
    engine::Ref<engine::Transform> trans_To;     // the big piece
    engine::Ref<engine::Transform> trans_Nho;    // the small piece
    bool is_Move = true;
    float speed_To = 0;   // world units per second of game time
    float speed_Nho = 0;

    void update() override;

    static void describe_type();
};

}  // namespace game
