// Save_Heart: sits on the breakable heart and remembers where each piece (its direct children,
// in order) stood and how it was turned before anything moved. Slow_Heart brings them home in
// slow motion: the bodies are stopped and switched to kinematic, game time runs at 0.18, the
// pieces are sent off 0.3 s of real time apart, and 1.5 s of real time after the last the
// pace is back to 1. The fifth piece home tells the level.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/time/sequence.h"

namespace game {

class Level3;

class Save_Heart : public engine::Component {
public:
    static constexpr float kSlowScale = 0.18f;

private:
    std::vector<engine::Ref<engine::GameObject>> list_Obj;
    std::vector<engine::Vec3> list_Position;
    std::vector<engine::Vec3> list_Rotation;  // Euler angles; z is the world turn

public:
    engine::Ref<Level3> level3;

private:
    int count = 0;  // pieces that have reported their arrival

public:
    void start() override;
    void Slow_Heart();
    void Check_Complete();

    static void describe_type();

private:
    engine::Sequence Heart();
};

}  // namespace game
