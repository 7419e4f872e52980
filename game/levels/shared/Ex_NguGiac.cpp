#include "game/levels/shared/Ex_NguGiac.h"

#include "engine/io/describe.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level2/Level2.h"

namespace game {

void Ex_NguGiac::start() {
    for (auto& child : game_object().children()) list.emplace_back(child.get());
    start_sequence("Set_Ex");
}

engine::Sequence Ex_NguGiac::Set_Ex() {
    auto& random = runtime().platform();
    for (auto& piece : list) {
        co_await engine::wait(random.random_int(8, 13) / 10.0);  // 0.8 … 1.2 s
        if (!piece) continue;  // a piece gone since the start is passed over
        if (auto* body = piece->get_component<engine::Rigidbody2D>()) body->set_body_type(engine::BodyType::Dynamic);
        if (is_NguGiac && level2 && level2->trans_Ex) piece->transform().set_parent(level2->trans_Ex.get(), true);
    }
    if (!is_NguGiac || !level2) co_return;
    co_await engine::wait(0.5);
    level2->Set_NgangDau();
    invoke("Delay_End_ChiTro", 0.8);
}

void Ex_NguGiac::Delay_End_ChiTro() {
    if (level2) level2->Set_End_ChiTro();
}

void Ex_NguGiac::describe_type() {
    engine::describe<Ex_NguGiac>("Ex_NguGiac")
        .field("is_NguGiac", &Ex_NguGiac::is_NguGiac)
        .field("level2", &Ex_NguGiac::level2)
        .field("trans_Ex", &Ex_NguGiac::trans_Ex)
        .sequence("Set_Ex", &Ex_NguGiac::Set_Ex)
        .op("Delay_End_ChiTro", &Ex_NguGiac::Delay_End_ChiTro)
        .add();
}

}  // namespace game
