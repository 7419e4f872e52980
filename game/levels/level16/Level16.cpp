/*
 * Slides the background towards a mark to suggest a ride, cuts between three camera shots and
 * finally leaves the rider's body to the physics engine. The sequence and update share isMoveBg,
 * which either may lower. The result comes 4.6 s after the choice.
 */
#include "game/levels/level16/Level16.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level16::Set_1() {
    isMoveBg = true;
    anim_S2->set_trigger("1");
    co_await engine::wait(2.5);
    Manager_Canvas::Instance->Set_Camera_Level16(anim_Camera, 1);
    co_await engine::wait(3.5);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.8);
    // Ends the glide wherever the path has got to. It has had 2.5 + 3.5 + 0.8 = 6.8 s of game
    // time, so at a speed of 2 the mark must lie within 13.6 units.
    isMoveBg = false;
    co_await engine::wait(0.5);
    anim_S2->set_trigger("2");
    Manager_Canvas::Instance->Set_Camera_Level16(anim_Camera, 2);
    co_await engine::wait(1);
    anim_S2->set_trigger("3");
    Manager_Canvas::Instance->Set_Camera_Level16(anim_Camera, 3);
    // A dynamic body answers to gravity and collisions, so from here the fall is simulated and not
    // scripted. Its 2.3 s before the result is a fixed time, not a check that she has landed.
    rb->set_body_type(engine::BodyType::Dynamic);
    co_await engine::wait(2.3);
    Delay_Set_Result();
}

void Level16::update() {
    if (!isMoveBg) return;
    if (standard_mover_step(*bg, *point1, speedMove * game_step()))
        isMoveBg = false;
}

void Level16::describe_type() {
    describe_level<Level16>("Level16")
        .field("bg", &Level16::bg)
        .field("point1", &Level16::point1)
        .field("speedMove", &Level16::speedMove)
        .field("anim_S2", &Level16::anim_S2)
        .field("anim_Camera", &Level16::anim_Camera)
        .field("rb", &Level16::rb)
        .sequence("Set_1", &Level16::Set_1)
        .add();
}

}  // namespace game
