/*
 * Plays a scripted scene on two tracks. Set_1 is the timeline: it fires animator triggers with
 * waits between them, raises the isMove flags, and starts Set_2 alongside itself after the
 * prediction. update turns a raised flag into steps towards a point and lowers it on arrival. s5
 * has two flags with opposite targets, which must not be up together.
 */
#include "game/levels/level22/Level22.h"

#include "engine/render/render.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/levels/shared/pieces.h"
#include "game/levels/standard_mover.h"

namespace game {

// speed is per second, so it is scaled by the frame's game time: at speed 2 and a step of 0.02 s a
// mover gets at most 0.04 units. Arrival ends the movement alone; the clip runs on until Set_1
// fires the next trigger.
void Level22::update() {
    const float step = speed * game_step();
    if (isMove_S5_1 && standard_mover_step(*s5, *point_S5_2, step)) isMove_S5_1 = false;
    if (isMove_S5_2 && standard_mover_step(*s5, *point_S5_1, step)) isMove_S5_2 = false;
    if (isMove_S6 && standard_mover_step(*s6, *point_S6, step)) isMove_S6 = false;
}

engine::Sequence Level22::Set_1() {
    anim_S2->set_trigger("1");
    co_await engine::wait(1);
    anim_S2->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S2->set_trigger("3");
    co_await engine::wait(1.5);
    anim_S2->set_trigger("4");
    co_await engine::wait(1.2);
    anim_S2->set_trigger("5");
    co_await engine::wait(1);
    anim_S6->set_trigger("8");
    co_await engine::wait(2);
    anim_S2->set_trigger("6");
    co_await engine::wait(0.7);
    anim_S6->set_trigger("1");
    co_await engine::wait(0.4);
    anim_S2->set_trigger("7");
    co_await engine::wait(4);
    anim_S2->set_trigger("8");
    co_await engine::wait(2.5);
    anim_S6->set_trigger("2");
    co_await engine::wait(2);
    anim_S2->set_trigger("9");
    co_await engine::wait(0.7);
    anim_S2->set_trigger("10");
    co_await engine::wait(4.5);
    anim_S2->set_trigger("14");
    co_await engine::wait(0.5);
    anim_S6->set_trigger("3");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("11");
    co_await engine::wait(4);
    anim_S2->set_trigger("12");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("4");
    co_await engine::wait(3);
    anim_S2->set_trigger("13");
    co_await engine::wait(3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(1);
    // Started, not awaited: Set_2's waits add up to 1.3 s and run during the 2 s wait below, so
    // the snowman's object is off about 0.7 s before the next trigger.
    start_sequence(Set_2(), "Set_2");
    co_await engine::wait(2);
    anim_S6->set_trigger("5");
    // She sets off 1.5 s earlier from beyond the widest screen's edge, so that no screen
    // shows her waiting, and arrives when she always did.
    co_await engine::wait(1);
    isMove_S5_1 = true;
    anim_S5->set_trigger("1");
    co_await engine::wait(3.8);
    // Ends the walk after 3.8 s even if point_S5_2 has not been reached. The flag must be down
    // before isMove_S5_2 goes up, or update would pull s5 both ways in one frame.
    isMove_S5_1 = false;
    anim_S5->set_trigger("3");
    co_await engine::wait(2.3);
    anim_S5->set_trigger("2");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("6");
    co_await engine::wait(1);
    anim_S5->set_trigger("4");
    co_await engine::wait(1.3);
    anim_S6->set_trigger("7");
    isMove_S6 = true;
    s6->set_local_scale({-1, 1, 0});
    co_await engine::wait(1);
    isMove_S5_2 = true;
    anim_S5->set_trigger("1");
    s5->set_local_scale({-1, 1, 0});
    co_await engine::wait(1.5);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(3);
    Delay_Set_Result();
}

engine::Sequence Level22::Set_2() {
    ex_Da->set_active(true);
    // Hides the sprite alone, so da3 itself stays active. No wait separates this from showing
    // ex_Da, so the two bodies change places in one step.
    if (auto* body = da3->get_component<engine::SpriteRenderer>()) body->set_enabled(false);
    co_await engine::wait(0.1);
    release_piece(*ex_Da, 1);
    co_await engine::wait(0.2);
    release_piece(*ex_Da, 2);
    co_await engine::wait(0.3);
    release_piece(*ex_Da, 3);
    co_await engine::wait(0.3);
    release_piece(*ex_Da, 4);
    co_await engine::wait(0.2);
    // From 5 on, all at once; the count is read again after each release.
    for (int k = 5; k < ex_Da->transform().child_count(); ++k) release_piece(*ex_Da, k);
    co_await engine::wait(0.2);
    anim_S2->game_object().set_active(false);
}

void Level22::describe_type() {
    // The five children declared for ex_Da cover indices 0 to 4, which Set_2 relies on without
    // checking the count; with exactly five, its final loop runs zero times.
    describe_level<Level22>("Level22")
        .field("isMove_S5_1", &Level22::isMove_S5_1)
        .field("isMove_S5_2", &Level22::isMove_S5_2)
        .field("isMove_S6", &Level22::isMove_S6)
        .field("speed", &Level22::speed)
        .field("point_S5_1", &Level22::point_S5_1)
        .field("point_S5_2", &Level22::point_S5_2)
        .field("point_S6", &Level22::point_S6)
        .field("s5", &Level22::s5)
        .field("s6", &Level22::s6)
        .field("anim_S2", &Level22::anim_S2)
        .field("anim_S5", &Level22::anim_S5)
        .field("anim_S6", &Level22::anim_S6)
        .field("ex_Da", &Level22::ex_Da)
        .children("ex_Da", &Level22::ex_Da, 5)  // the heap and pieces 1 to 4 by index; any further ones at once
        .field("da3", &Level22::da3)
        .field("anim_Camera", &Level22::anim_Camera)
        .sequence("Set_1", &Level22::Set_1)
        .sequence("Set_2", &Level22::Set_2)
        .add();
}

}  // namespace game
