// The standard mover every level uses: one frame moves an object's planar position towards a
// mark by at most `max_step` (speed × the frame's game-time step), writes it back with depth
// 0, and tells whether it has arrived (planar distance below `arrival`, 0.1 unless a level
// names another).
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game {

inline bool standard_mover_step(engine::Transform& who, const engine::Transform& mark, float max_step,
                                float arrival = 0.1f) {
    engine::Vec2 p = engine::move_towards(who.world_position().xy(), mark.world_position().xy(), max_step);
    who.set_world_position({p.x, p.y, 0});
    return engine::distance(who.world_position().xy(), mark.world_position().xy()) < arrival;
}

}  // namespace game
