/*
 * Turns the children of an object into loose physics pieces: start fills the list, then starts
 * Set_Ex by its registered name, and that sequence releases one piece per turn.
 */
#include "game/levels/level7/Ex_Level7.h"

#include "engine/io/describe.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"

namespace game {

void Ex_Level7::start() {
    for (auto& child : game_object().children()) list.emplace_back(child.get());
    start_sequence("Set_Ex");
}

engine::Sequence Ex_Level7::Set_Ex() {
    auto& random = runtime().platform();
    for (auto& piece : list) {
        // The upper bound is left out: 4 to 7, so 0.4 to 0.7 s.
        int a = random.random_int(4, 8);
        // A piece gone since the start, or one without a body, is passed over.
        auto* body = piece ? piece->get_component<engine::Rigidbody2D>() : nullptr;
        if (body) body->set_body_type(engine::BodyType::Dynamic);
        float x = random.random_float(0, 4);
        float y = random.random_float(0, 4);
        int side = random.random_int(0, 2);
        // A missing piece still uses up its random draws and its wait, so the rhythm holds.
        if (body) body->set_velocity({side == 1 ? -x : x, y});
        co_await engine::wait(a / 10.0);
    }
}

void Ex_Level7::describe_type() {
    engine::describe<Ex_Level7>("Ex_Level7").sequence("Set_Ex", &Ex_Level7::Set_Ex).add();
}

}  // namespace game
