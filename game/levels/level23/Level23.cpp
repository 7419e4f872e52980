/*
 * Runs a single timed script with no per-frame code: Set_1 fires ten numbered triggers on one
 * animator and spaces them with waits. The waits carry all the timing, so lengthening one shifts
 * every later step.
 */
#include "game/levels/level23/Level23.h"

#include "game/level_play/Manager_Canvas.h"

namespace game {

engine::Sequence Level23::Set_1() {
    anim_Trans->set_trigger("1");
    co_await engine::wait(0.3);
    // Stays on from here: no later step switches it off.
    ex_Quat->set_active(true);
    co_await engine::wait(1.7);
    anim_Trans->set_trigger("2");
    co_await engine::wait(3.2);
    anim_Trans->set_trigger("3");
    co_await engine::wait(2.5);
    anim_Trans->set_trigger("4");
    co_await engine::wait(3.5);
    anim_Trans->set_trigger("5");
    co_await engine::wait(0.5);
    anim_Trans->set_trigger("6");
    co_await engine::wait(2.5);
    anim_Trans->set_trigger("7");
    co_await engine::wait(4);
    anim_Trans->set_trigger("8");
    co_await engine::wait(2.5);
    anim_Trans->set_trigger("9");
    co_await engine::wait(0.7);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(3.3);
    // Trigger "23" on a normal screen, "Set_22_25" := 23 on a narrow one.
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    // The last stage starts 3.5 s after the camera call, and the result comes 9.8 s after the
    // story resumes (3.3 + 3.5 + 3).
    co_await engine::wait(3.5);
    anim_Trans->set_trigger("10");
    co_await engine::wait(3);
    Delay_Set_Result();
}

void Level23::describe_type() {
    describe_level<Level23>("Level23")
        .field("anim_Trans", &Level23::anim_Trans)
        .field("ex_Quat", &Level23::ex_Quat)
        .field("anim_Camera", &Level23::anim_Camera)
        .sequence("Set_1", &Level23::Set_1)
        .add();
}

}  // namespace game
