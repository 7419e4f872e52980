/*
 * Pins its object to the target's world x and y on each update: target (3, 2, 5) and own z 1 give
 * (3, 2, 1).
 */
#include "game/levels/level27/Follow_27.h"

#include "engine/io/describe.h"

namespace game {

void Follow_27::update() {
    engine::Vec3 own = transform().world_position();
    engine::Vec3 to = target->world_position();
    transform().set_world_position({to.x, to.y, own.z});
}

void Follow_27::describe_type() { engine::describe<Follow_27>("Follow_27").field("target", &Follow_27::target).add(); }

}  // namespace game
