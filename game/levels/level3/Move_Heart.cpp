/*
 * Carries one heart piece home: Save_Heart calls Set_Move, update then takes one step per frame
 * while the flag is up, and the arrival goes back through Check_Complete, which counts the pieces.
 */
#include "game/levels/level3/Move_Heart.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/io/describe.h"
#include "engine/io/wire.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level3/Save_Heart.h"

namespace game {

void Move_Heart::Set_Move(engine::Vec3 home, engine::Vec3 angle) {
    target = home;
    engine::Transform& t = game_object().transform();
    engine::Vec3 e = t.euler_angles();
    // angle.z was recorded as a world turn, not as an Euler angle, so it is set on its own below;
    // e.z only fills the slot until then.
    t.set_euler_angles({angle.x, angle.y, e.z});
    t.set_world_rotation(angle.z);
    is_Move_Heart = true;
}

void Move_Heart::update() {
    if (!is_Move_Heart) return;
    engine::Transform& t = game_object().transform();
    const float step = speed * static_cast<float>(runtime().clock().game_step());
    engine::Vec2 p = engine::move_towards(t.world_position().xy(), target.xy(), step);
    t.set_world_position({p.x, p.y, 0});
    // The flag drops before the report, so one flight is counted once.
    if (engine::distance(t.world_position().xy(), target.xy()) < 0.05f) {
        is_Move_Heart = false;
        if (save_Heart) save_Heart->Check_Complete();
    }
}

void Move_Heart::describe_type() {
    engine::describe<Move_Heart>("Move_Heart")
        .field("target", &Move_Heart::target)
        .field("speed", &Move_Heart::speed)
        .field("save_Heart", &Move_Heart::save_Heart)
        .validate([](Move_Heart& m, engine::WireContext& ctx) {
            if (!m.save_Heart) ctx.fail_field("save_Heart", "a heart piece must know whom to report its arrival to");
            if (!(m.speed > 0)) ctx.fail_field("speed", "a heart piece needs a speed above 0 to come home");
        })
        .add();
}

}  // namespace game
