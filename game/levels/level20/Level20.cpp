/*
 * Plays the whole scene from one coroutine: Set_1 triggers numbered clips on four animators and
 * switches two objects, with waits between them. Nothing is polled or moved, so the waits alone
 * keep the figures in time with each other. Lengthening one shifts whatever follows it, the
 * prediction and the result included.
 */
#include "game/levels/level20/Level20.h"

namespace game {

engine::Sequence Level20::Set_1() {
    anim_S5->set_trigger("1");
    anim_S7->set_trigger("1");
    co_await engine::wait(2.3);
    anim_S2->set_trigger("1");
    anim_S7->set_trigger("2");
    co_await engine::wait(2);
    anim_S2->set_trigger("2");
    co_await engine::wait(3);
    anim_S2->set_trigger("3");
    co_await engine::wait(0.3);
    anim_S5->set_trigger("2");
    co_await engine::wait(1);
    anim_S2->set_trigger("4");
    co_await engine::wait(5.8);
    anim_S2->set_trigger("5");
    co_await engine::wait(3.7);
    anim_S2->set_trigger("6");
    co_await engine::wait(1.2);
    // Comes on 19.3 s after the start and isn't switched off again in this sequence.
    ex_Thanh->set_active(true);
    co_await engine::wait(0.6);
    anim_S7->set_trigger("3");
    co_await engine::wait(0.7);
    anim_S2->set_trigger("7");
    anim_S5->set_trigger("3");
    co_await engine::wait(4.3);
    anim_S2->set_trigger("8");
    co_await engine::wait(0.5);
    anim_S5->set_trigger("4");
    co_await engine::wait(4);
    anim_S5->set_trigger("5");
    co_await engine::wait(2);
    anim_S2->set_trigger("9");
    // Goes off at 31.4 s, which leaves 4.5 s without it before the prediction.
    lapLanh->set_active(false);
    co_await engine::wait(4.5);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(2);
    anim_S2->set_trigger("10");
    co_await engine::wait(1);
    anim_S7->set_trigger("4");
    co_await engine::wait(1);
    anim_S5->set_trigger("6");
    co_await engine::wait(1);
    anim_S5->set_trigger("7");
    co_await engine::wait(2);
    // The end is tightly packed: "11", "12" and the hat's clip come 7, 7.1 and 7.2 s of game time
    // after the choice, and the result at 10.2 s.
    anim_S2->set_trigger("11");
    co_await engine::wait(0.1);
    anim_S2->set_trigger("12");
    co_await engine::wait(0.1);
    anim_S8->set_trigger("1");
    co_await engine::wait(3);
    Delay_Set_Result();
}

void Level20::describe_type() {
    describe_level<Level20>("Level20")
        .field("anim_S2", &Level20::anim_S2)
        .field("anim_S5", &Level20::anim_S5)
        .field("anim_S7", &Level20::anim_S7)
        .field("anim_S8", &Level20::anim_S8)
        .field("lapLanh", &Level20::lapLanh)
        .field("ex_Thanh", &Level20::ex_Thanh)
        .sequence("Set_1", &Level20::Set_1)
        .add();
}

}  // namespace game
