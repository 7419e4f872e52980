/*
 * Plays one scripted story on two tracks: a timed sequence fires animation triggers, switches
 * objects and raises move flags, while update walks a character whose flag is up. Those flags are
 * the state the two share, and either side may lower one: update on arrival, the sequence when its
 * time is up. The waits add up to 49.3 s before the prediction and 18.8 s from there to the
 * result, so changing one wait shifts whatever follows it.
 */
#include "game/levels/level12/Level12.h"

#include "engine/render/render.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level12::Set_1() {
    anim_S2->set_trigger("1");
    co_await engine::wait(1);
    anim_S6->set_trigger("1");
    co_await engine::wait(2);
    anim_S6->set_trigger("2");
    co_await engine::wait(2);
    anim_S6->set_trigger("3");
    // The shouting lines are switched on and off by hand in three pairs: here for 2 + 2 + 1 = 5 s,
    // later twice for 2.5 s. A wait added inside a pair keeps them on screen longer.
    ex_Quat->set_active(true);
    co_await engine::wait(2);
    anim_S2->set_trigger("2");
    co_await engine::wait(2);
    anim_S2->set_trigger("3");
    co_await engine::wait(1);
    ex_Quat->set_active(false);
    anim_S6->set_trigger("5");
    co_await engine::wait(3);
    anim_S2->set_trigger("4");
    co_await engine::wait(2);
    anim_S6->set_trigger("6");
    co_await engine::wait(2);
    anim_S6->set_trigger("9");
    co_await engine::wait(2);
    anim_S6->set_trigger("8");
    ex_Quat->set_active(true);
    co_await engine::wait(1);
    anim_S2->set_trigger("5");
    co_await engine::wait(1.5);
    anim_S2->set_trigger("6");
    ex_Quat->set_active(false);
    co_await engine::wait(2);
    anim_S6->set_trigger("11");
    co_await engine::wait(3);
    anim_S6->set_trigger("12");
    ex_Quat->set_active(true);
    co_await engine::wait(2.5);
    anim_S2->set_trigger("7");
    ex_Quat->set_active(false);
    co_await engine::wait(1.5);
    anim_S2->set_trigger("8");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("14");
    co_await engine::wait(4.5);
    anim_S6->set_trigger("20");
    co_await engine::wait(2);
    anim_S2->set_trigger("12");
    // Flag and walk animation start together. The walk gets at most 4.5 s, so at a speed of 2 he
    // covers no more than 9 units. If he arrives sooner, update lowers the flag, but trigger "2"
    // still comes after the full 4.5 s.
    isMove_S5_1 = true;
    anim_S5->set_trigger("1");
    co_await engine::wait(4.5);
    isMove_S5_1 = false;
    anim_S5->set_trigger("2");
    co_await engine::wait(0.5);
    anim_S5->set_trigger("5");
    co_await engine::wait(1);
    anim_S5->set_trigger("8");
    co_await engine::wait(1.5);
    anim_Ev_Xanh->set_trigger("1");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("4");
    co_await engine::wait(1);
    anim_S6->set_trigger("15");
    anim_S2->set_trigger("13");  // the shine makes him look up: both react as the story stops
    co_await engine::wait(1);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(3.5);
    anim_S6->set_trigger("16");
    // This replaces the whole local scale: the negative x mirrors her, and an x or y size set
    // earlier is overwritten.
    s6->transform().set_local_scale({-1, 1, 0});  // she turns her back on him
    co_await engine::wait(0.4);
    // Her walk has 0.3 + 1 + 1.6 = 2.9 s before the flag is lowered below, so point_S6_1 must lie
    // within 2.9 * speed units or she stops short of it.
    isMove_S6_1 = true;
    heart_Black->set_active(true);
    co_await engine::wait(0.3);
    anim_S2->set_trigger("9");
    co_await engine::wait(1);
    anim_S5->set_trigger("6");
    co_await engine::wait(1.6);
    isMove_S6_1 = false;
    anim_S6->set_trigger("18");
    co_await engine::wait(1);
    // Disabling the renderer leaves the balloon object itself active. Her own balloon comes on
    // with no wait between, so the two changes fall in the same step and look like one handover.
    heart_S5->get_component<engine::SpriteRenderer>()->set_enabled(false);
    heart_S6->set_active(true);
    co_await engine::wait(1);
    anim_S2->set_trigger("10");
    co_await engine::wait(4);
    anim_S2->set_trigger("11");
    co_await engine::wait(6);
    Delay_Set_Result();
}

void Level12::update() {
    // Both movers use the same step length: a speed of 2 and a game step of 0.02 s give 0.04
    // units. The sequence lowers the first flag before it raises the second, so the two walks do
    // not overlap.
    float max_step = speed * game_step();
    if (isMove_S5_1 && standard_mover_step(*s5, *point_S5_1, max_step)) isMove_S5_1 = false;
    if (isMove_S6_1 && standard_mover_step(s6->transform(), *point_S6_1, max_step)) isMove_S6_1 = false;
}

void Level12::describe_type() {
    // The move flags are left out of the description: they are running state and start false in a
    // new object.
    describe_level<Level12>("Level12")
        .field("s5", &Level12::s5)
        .field("point_S5_1", &Level12::point_S5_1)
        .field("point_S6_1", &Level12::point_S6_1)
        .field("speed", &Level12::speed)
        .field("anim_S2", &Level12::anim_S2)
        .field("anim_S6", &Level12::anim_S6)
        .field("anim_S5", &Level12::anim_S5)
        .field("anim_Ev_Xanh", &Level12::anim_Ev_Xanh)
        .field("ex_Quat", &Level12::ex_Quat)
        .field("s6", &Level12::s6)
        .field("heart_S5", &Level12::heart_S5)
        .field("heart_S6", &Level12::heart_S6)
        .field("heart_Black", &Level12::heart_Black)
        .sequence("Set_1", &Level12::Set_1)
        .add();
}

}  // namespace game
