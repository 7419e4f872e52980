/*
 * Tells its story with one staged scene animator and one walking character, s6, who has two marks
 * and a flag for each. The sequence raises and lowers the flags on a timetable, and update turns a
 * raised flag into steps through Move_S6, which also reports when to lower it. The result comes
 * 24.5 s after the choice.
 */
#include "game/levels/level14/Level14.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level14::Set_1() {
    anim_Trans->set_trigger("1");
    // She sets off 3.2 s earlier from beyond the widest screen's edge, so that no screen
    // shows her waiting, and arrives when she always did.
    co_await engine::wait(3.8);
    anim_S6->set_trigger("1");
    // The first walk has 8.7 s at most; at a speed of 1 the mark must be within 8.7 units to be
    // reached before the flag is lowered.
    isMove_S6_1 = true;
    co_await engine::wait(8.7);
    anim_S6->set_trigger("2");
    isMove_S6_1 = false;
    co_await engine::wait(2);
    anim_S6->set_trigger("3");
    co_await engine::wait(1.3);
    anim_Trans->set_trigger("2");
    co_await engine::wait(2);
    anim_Trans->set_trigger("3");
    co_await engine::wait(2);
    anim_Trans->set_trigger("4");
    co_await engine::wait(2);
    anim_Trans->set_trigger("5");
    co_await engine::wait(12);
    anim_Trans->set_trigger("6");
    co_await engine::wait(2);
    anim_Trans->set_trigger("7");
    co_await engine::wait(1);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(3.5);
    anim_S6->set_trigger("4");
    // A short first approach: 0.6 s at a speed of 1 brings s6 0.6 units nearer to the second mark,
    // and the later walk goes on from wherever s6 then stands.
    isMove_S6_2 = true;
    co_await engine::wait(0.6);
    isMove_S6_2 = false;
    anim_S6->set_trigger("8");
    co_await engine::wait(0.6);
    anim_Trans->set_trigger("8");
    co_await engine::wait(1);
    anim_S6->set_trigger("5");
    co_await engine::wait(0.7);
    anim_Trans->set_trigger("9");
    co_await engine::wait(3.1);
    anim_S6->set_trigger("7");
    co_await engine::wait(0.7);
    // The same flag goes up again after 6.1 s of standing. From here 1.3 + 8 + 5 = 14.3 s remain
    // until the result, which is the time s6 has to arrive.
    isMove_S6_2 = true;  // never cleared here: the fox walks on until it arrives
    anim_S6->set_trigger("6");
    co_await engine::wait(1.3);
    anim_Trans->set_trigger("10");
    // The camera shot starts in the same step as stage "10", so the two must be moved together.
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(8);
    anim_Trans->set_trigger("11");
    co_await engine::wait(5);
    Delay_Set_Result();
}

// The mover reports true on arrival; the result is inverted so that update can store it straight
// back into the flag.
bool Level14::Move_S6(const engine::Transform& mark) {
    return !standard_mover_step(*s6, mark, speed * game_step());
}

void Level14::update() {
    // The two checks are independent, so with both flags up s6 would take two steps, towards
    // different marks. The sequence avoids this by lowering the first flag before it raises the
    // second.
    if (isMove_S6_1) isMove_S6_1 = Move_S6(*point_S6_1);
    if (isMove_S6_2) isMove_S6_2 = Move_S6(*point_S6_2);
}

void Level14::describe_type() {
    describe_level<Level14>("Level14")
        .field("s6", &Level14::s6)
        .field("point_S6_1", &Level14::point_S6_1)
        .field("point_S6_2", &Level14::point_S6_2)
        .field("speed", &Level14::speed)
        .field("anim_Trans", &Level14::anim_Trans)
        .field("anim_S6", &Level14::anim_S6)
        .field("anim_Camera", &Level14::anim_Camera)
        .sequence("Set_1", &Level14::Set_1)
        .add();
}

}  // namespace game
