// Ex_Thanh_Level26: the burst. When its object wakes, it throws its first eight children (each
// with a 2D body and a sprite) apart, then after 1.1 s turns them white and fades them out in
// ten steps; the pieces stay in the scene, transparent, still falling.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/time/sequence.h"

namespace game {

class Ex_Thanh_Level26 : public engine::Component {
public:
    engine::Color color{};  // what the fade writes to the pieces

    void start() override;

    static void describe_type();

private:
    engine::Sequence Fade_Ex();
};

}  // namespace game
