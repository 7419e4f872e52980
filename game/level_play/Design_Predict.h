// Design_Predict: the choice-pictures asset shared by every level scene. Entry N - 1 of
// list_Predict holds level N's two pictures: predict1 for choice 1 (the btn_Happy card),
// predict2 for choice 2 (the btn_Sad card).
#pragma once

#include <vector>

#include "engine/core/visual.h"

namespace game {

struct Design_Predict {
    // Registered as "Design_Predict.Info" (Unit_Anim has its own Info).
    struct Info {
        engine::SpriteRef predict1;
        engine::SpriteRef predict2;
    };

    std::vector<Info> list_Predict;
};

}  // namespace game
