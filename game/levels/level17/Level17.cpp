/*
 * Starts three characters and a gliding background together, then lets the characters react one
 * after another by timed triggers. The sequence raises isMoveBg once and leaves it to update to
 * lower it on arrival, so the glide may run on past the prediction.
 */
#include "game/levels/level17/Level17.h"

#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level17::Set_1() {
    anim_S2->set_trigger("1");
    anim_S2_1->set_trigger("1");
    anim_S2_2->set_trigger("1");
    isMoveBg = true;
    co_await engine::wait(3.9);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.1);
    // The three turns overlap. Counted from the choice, anim_S2_2 gets "2", "3" and "1" at 0.1,
    // 1.3 and 1.5 s, anim_S2_1 at 1.1, 2.3 and 2.5 s, and anim_S2 at 2.0, 3.3 and 3.5 s. A longer
    // wait in one turn therefore also stretches the turn it overlaps.
    anim_S2_2->set_trigger("2");
    co_await engine::wait(1);
    anim_S2_1->set_trigger("2");
    co_await engine::wait(0.2);
    anim_S2_2->set_trigger("3");
    co_await engine::wait(0.2);
    anim_S2_2->set_trigger("1");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("2");
    co_await engine::wait(0.3);
    anim_S2_1->set_trigger("3");
    co_await engine::wait(0.2);
    anim_S2_1->set_trigger("1");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("3");
    co_await engine::wait(0.2);
    anim_S2->set_trigger("1");
    co_await engine::wait(3.2);
    Delay_Set_Result();
}

void Level17::update() {
    if (!isMoveBg) return;
    if (standard_mover_step(*bg, *point1, speedMove * game_step()))
        isMoveBg = false;
}

void Level17::describe_type() {
    describe_level<Level17>("Level17")
        .field("anim_S2", &Level17::anim_S2)
        .field("anim_S2_1", &Level17::anim_S2_1)
        .field("anim_S2_2", &Level17::anim_S2_2)
        .field("bg", &Level17::bg)
        .field("point1", &Level17::point1)
        .field("speedMove", &Level17::speedMove)
        .sequence("Set_1", &Level17::Set_1)
        .add();
}

}  // namespace game
