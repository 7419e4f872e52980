/*
 * Measures the planar gap to the target once in start, then re-applies it in each late_update; the
 * target is checked when the scene is wired, so neither method tests it.
 */
#include "game/levels/shared/Camera_Fllow.h"

#include "engine/core/game_object.h"
#include "engine/io/describe.h"
#include "engine/io/wire.h"

namespace game {

void Camera_Fllow::start() {
    engine::Vec3 own = game_object().transform().world_position();
    engine::Vec3 t = target->world_position();
    x_distance = own.x - t.x;
    y_distance = own.y - t.y;
}

void Camera_Fllow::late_update() {
    engine::Transform& own = game_object().transform();
    engine::Vec3 t = target->world_position();
    // With the object at x 5 and the target at x 2 the gap is 3, so a target at x 10 puts it at
    // 13. Its own z is kept.
    own.set_world_position({t.x + x_distance, t.y + y_distance, own.world_position().z});
}

void Camera_Fllow::describe_type() {
    engine::describe<Camera_Fllow>("Camera_Fllow")
        .field("target", &Camera_Fllow::target)
        .validate([](Camera_Fllow& c, engine::WireContext& ctx) {
            if (!c.target) ctx.fail_field("target", "a camera follower needs a target to follow");
        })
        .add();
}

}  // namespace game
