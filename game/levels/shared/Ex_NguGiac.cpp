/*
 * Collects the shape's children at start, then lets a sequence release them one at a time and
 * report to the level chosen by the flags. The flags decide where a released piece is parented and
 * which level method is called at the end.
 */
#include "game/levels/shared/Ex_NguGiac.h"

#include "engine/io/describe.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "game/levels/level2/Level2.h"
#include "game/levels/level3/Level3.h"

namespace game {

void Ex_NguGiac::start() {
    // The pieces are copied into a list first because Set_Ex moves some of them to another parent,
    // which changes the child list while the sequence is still walking through it.
    for (auto& child : game_object().children()) list.emplace_back(child.get());
    start_sequence("Set_Ex");
}

engine::Sequence Ex_NguGiac::Set_Ex() {
    auto& random = runtime().platform();
    for (auto& piece : list) {
        // The wait comes before each piece, the first and missing ones included, so five pieces
        // take 4 to 6 s.
        co_await engine::wait(random.random_int(8, 13) / 10.0);  // 0.8 … 1.2 s
        if (!piece) continue;  // a piece gone since the start is passed over
        if (auto* body = piece->get_component<engine::Rigidbody2D>()) body->set_body_type(engine::BodyType::Dynamic);
        if (is_NguGiac && level2 && level2->trans_Ex) piece->transform().set_parent(level2->trans_Ex.get(), true);
        if ((is_Tron_Level3 || is_Vuong_Level3) && trans_Ex) piece->transform().set_parent(trans_Ex.get(), true);
    }
    if (is_Heart_Level3) {
        // Cleared before the call, so a second run of Set_Ex would not report the heart again.
        is_Heart_Level3 = false;
        if (level3) level3->Heart_Break_Complete();
    }
    if (is_Vuong_Level3 && level3) level3->Set_Vuong();
    if (is_Tron_Level3 && level3) level3->Set_Tron();
    if (!is_NguGiac || !level2) co_return;
    co_await engine::wait(0.5);
    level2->Set_NgangDau();
    // Found by its text, which must match the operation name in describe_type.
    invoke("Delay_End_ChiTro", 0.8);
}

void Ex_NguGiac::Delay_End_ChiTro() {
    if (level2) level2->Set_End_ChiTro();
}

void Ex_NguGiac::describe_type() {
    engine::describe<Ex_NguGiac>("Ex_NguGiac")
        .field("is_NguGiac", &Ex_NguGiac::is_NguGiac)
        .field("is_Heart_Level3", &Ex_NguGiac::is_Heart_Level3)
        .field("is_Vuong_Level3", &Ex_NguGiac::is_Vuong_Level3)
        .field("is_Tron_Level3", &Ex_NguGiac::is_Tron_Level3)
        .field("level2", &Ex_NguGiac::level2)
        .field("level3", &Ex_NguGiac::level3)
        .field("trans_Ex", &Ex_NguGiac::trans_Ex)
        .sequence("Set_Ex", &Ex_NguGiac::Set_Ex)
        .op("Delay_End_ChiTro", &Ex_NguGiac::Delay_End_ChiTro)
        .add();
}

}  // namespace game
