// Move_Heart: on each heart piece. Set_Move turns the piece at once to its recorded world
// rotation and then moves it in the plane towards its home at `speed` (game time), depth 0;
// within 0.05 it stops and reports to its Save_Heart.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class Save_Heart;

class Move_Heart : public engine::Component {
public:
    engine::Vec3 target{};

private:
    bool is_Move_Heart = false;

public:
    float speed = 0;  // world units per second of game time
    engine::Ref<Save_Heart> save_Heart;

    void Set_Move(engine::Vec3 target, engine::Vec3 angle);
    void update() override;

    static void describe_type();
};

}  // namespace game
