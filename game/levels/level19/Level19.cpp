/*
 * Runs the scene as one timed sequence, with a single walk handled beside it. Set_1 triggers the
 * clips, stops for the prediction and orders the camera shots; update moves s6 while isMoveS6 is
 * set. Either side may end that walk, update on arrival or Set_1 when the time is up.
 */
#include "game/levels/level19/Level19.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level19::Set_1() {
    anim_Trans->set_trigger("1");
    co_await engine::wait(0.8);
    anim_Trans->set_trigger("2");
    co_await engine::wait(1.5);
    anim_Trans->set_trigger("3");
    co_await engine::wait(2.2);
    anim_Trans->set_trigger("4");
    co_await engine::wait(1);
    // The run starts 5.5 s in and has 2.4 s: at a speedMove of 2 he covers at most 4.8 units.
    isMoveS6 = true;
    anim_S6->set_trigger("1");
    co_await engine::wait(2.4);
    anim_S6->set_trigger("3");
    isMoveS6 = false;  // he stops here, arrived or not
    co_await engine::wait(0.5);
    anim_S6->set_trigger("4");
    co_await engine::wait(1);
    anim_S6->set_trigger("2");
    co_await engine::wait(1);
    anim_Trans->set_trigger("5");
    co_await engine::wait(2);
    anim_Trans->set_trigger("6");
    co_await engine::wait(2.7);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.3);
    anim_Trans->set_trigger("7");
    co_await engine::wait(1.7);
    // The shots come 2, 3.3 and 5.1 s of game time after the choice, and the result at 7.1 s.
    Manager_Canvas::Instance->Set_Camera_Level19(anim_Camera, 2);
    co_await engine::wait(1.3);
    Manager_Canvas::Instance->Set_Camera_Level19(anim_Camera, 3);
    anim_S6->game_object().set_active(false);
    s2->set_active(false);
    co_await engine::wait(1.8);
    Manager_Canvas::Instance->Set_Camera_Level19(anim_Camera, 1);
    co_await engine::wait(2);
    Delay_Set_Result();
}

// Arriving early clears the flag here, and the later clearing in Set_1 then changes nothing.
void Level19::update() {
    if (!isMoveS6) return;
    if (standard_mover_step(*s6, *point1, speedMove * game_step()))
        isMoveS6 = false;
}

void Level19::describe_type() {
    describe_level<Level19>("Level19")
        .field("s6", &Level19::s6)
        .field("point1", &Level19::point1)
        .field("speedMove", &Level19::speedMove)
        .field("anim_Trans", &Level19::anim_Trans)
        .field("anim_S6", &Level19::anim_S6)
        .field("s2", &Level19::s2)
        .field("anim_Camera", &Level19::anim_Camera)
        .sequence("Set_1", &Level19::Set_1)
        .add();
}

}  // namespace game
