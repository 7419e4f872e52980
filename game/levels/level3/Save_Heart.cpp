#include "game/levels/level3/Save_Heart.h"

#include <string>

#include "engine/io/describe.h"
#include "engine/io/wire.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level3/Level3.h"
#include "game/levels/level3/Move_Heart.h"

namespace game {

namespace {
// The story's pace goes through the controller, so an open pause panel keeps the game still.
void set_story_scale(engine::Runtime& rt, float scale) {
    if (Manager_Canvas::Instance)
        Manager_Canvas::Instance->Set_Story_Time_Scale(scale);
    else
        rt.clock().set_time_scale(scale);
}
}  // namespace

void Save_Heart::start() {
    for (auto& child : game_object().children()) {
        engine::Transform& t = child->transform();
        list_Obj.emplace_back(child.get());
        list_Position.push_back(t.world_position());
        engine::Vec3 e = t.euler_angles();
        list_Rotation.push_back({e.x, e.y, t.world_rotation()});
    }
}

void Save_Heart::Slow_Heart() { start_sequence("Heart"); }

engine::Sequence Save_Heart::Heart() {
    for (auto& piece : list_Obj) {
        if (!piece) continue;
        if (auto* body = piece->get_component<engine::Rigidbody2D>()) {
            body->set_body_type(engine::BodyType::Kinematic);
            body->set_freeze_rotation(true);
            // A kinematic body keeps its velocity: stopped here, it goes only where Move_Heart takes it.
            body->set_velocity({0, 0});
            body->set_angular_velocity(0);
        }
        if (auto* collider = piece->get_component<engine::PolygonCollider2D>()) collider->set_enabled(false);
    }
    set_story_scale(runtime(), kSlowScale);
    for (size_t i = 0; i < list_Position.size(); ++i) {
        if (i < list_Obj.size() && list_Obj[i])
            if (auto* mover = list_Obj[i]->get_component<Move_Heart>()) mover->Set_Move(list_Position[i], list_Rotation[i]);
        co_await engine::wait_real(0.3);
    }
    co_await engine::wait_real(1.5);
    set_story_scale(runtime(), 1);
}

void Save_Heart::Check_Complete() {
    if (++count == 5 && level3) level3->Set_Slow_Heart_Complete();
}

void Save_Heart::describe_type() {
    engine::describe<Save_Heart>("Save_Heart")
        .field("level3", &Save_Heart::level3)
        .validate([](Save_Heart& s, engine::WireContext& ctx) {
            if (!s.level3) ctx.fail_field("level3", "the heart must know its level to report the fifth piece home");
            // The story goes on at the fifth arrival: a sixth piece would still be flying home.
            const auto pieces = s.game_object().children().size();
            if (pieces > 5)
                ctx.fail_field("level3", "the heart has " + std::to_string(pieces) + " pieces; it must have exactly 5");
        })
        .children(5)  // recorded and sent home one by one; five arrivals end the return
        .op("Slow_Heart", &Save_Heart::Slow_Heart)
        .op("Check_Complete", &Save_Heart::Check_Complete)
        .sequence("Heart", &Save_Heart::Heart)
        .add();
}

}  // namespace game
