/*
 * Plays the whole story from one timed sequence. Set_1 fires the animation cues and raises or
 * lowers the walk flags, and update moves whoever has a flag up, so the waits between raising and
 * lowering a flag decide how long a walk lasts. Nothing reports back from update to the sequence:
 * a change to a wait, a speed or a mark therefore shifts where a character stands when the next
 * cue plays. The s1 mover has its own speed, which the sequence changes as it goes.
 */
#include "game/levels/level30/Level30.h"

#include "game/levels/standard_mover.h"

namespace game {

namespace {

// The object that carries the animator. The movers use s1, s2 and s5 instead, which are wired
// separately.
engine::Transform& object_of(const engine::Ref<engine::Animator>& anim) { return anim->game_object().transform(); }

void shift_x(engine::Transform& t, float dx) {
    engine::Vec3 p = t.world_position();
    t.set_world_position({p.x + dx, p.y, 0});
}

}  // namespace

void Level30::update() {
    // No arrival test: each walk is timed by the sequence, and an object on its mark is held there.
    const float step = speed_S5 * game_step();
    if (isMoveS1) {
        // Horizontal only: the target keeps the boy's own height.
        engine::Vec2 to{point_Target_2->world_position().x, s1->world_position().y};
        // The step is speed times game time, e.g. 1.7 * 0.02 s = 0.034 units, and move_towards
        // ends on the mark instead of passing it.
        engine::Vec2 p = engine::move_towards(s1->world_position().xy(), to, speed_S1 * game_step());
        s1->set_world_position({p.x, p.y, 0});
    }
    if (isMoveS5) standard_mover_step(*s5, *point_Target_2, step);
    if (isMoveS2) standard_mover_step(*s2, *point_Target_2, step);
    // Both s5 movers use the same step, so with both flags up they would pull against each other
    // within one frame; Set_1 lowers one before it raises the other.
    if (isMoveS5_1) standard_mover_step(*s5, *point_Target_1, step);
}

engine::Sequence Level30::Set_1() {
    anim_S2->set_trigger("1");
    co_await engine::wait(0.5);
    anim_S1->set_trigger("1");
    co_await engine::wait(0.3);
    anim_S2->set_trigger("2");
    co_await engine::wait(1.3);
    anim_S1->set_trigger("2");
    co_await engine::wait(1);
    isMoveS1 = true;
    object_of(anim_S1).set_local_scale({1, 1, 0});
    anim_S1->set_trigger("3");
    co_await engine::wait(4);
    isMoveS1 = false;
    anim_S1->set_trigger("4");
    co_await engine::wait(1);
    anim_S1->set_trigger("5");
    co_await engine::wait(2.5);
    anim_S1->set_trigger("6");
    co_await engine::wait(0.5);
    anim_S5->set_trigger("2");
    co_await engine::wait(1);
    anim_S5->set_trigger("5");
    co_await engine::wait(1);
    isMoveS1 = true;
    anim_S1->set_trigger("8");
    // Adds to the wired speed instead of replacing it, e.g. 1.5 becomes 2.7, for this walk of 0.7
    // + 1.4 = 2.1 s. The later walks set 1.7 outright.
    speed_S1 += 1.2f;
    co_await engine::wait(0.7);
    anim_S5->set_trigger("6");
    co_await engine::wait(1.4);
    isMoveS1 = false;
    anim_S1->set_trigger("9");
    co_await engine::wait(0.3);
    anim_S5->set_trigger("7");
    co_await engine::wait(2);
    anim_Gai_S5->set_trigger("1");
    co_await engine::wait(0.3);
    anim_Gai_S1->set_trigger("1");
    co_await engine::wait(1.3);
    anim_S5->set_trigger("8");
    co_await engine::wait(1);
    anim_S5->set_trigger("9");
    object_of(anim_S5).set_local_scale({1, 1, 0});
    // This flag stays up for 13.9 s, through the whole scene with S2, until the turn back below.
    isMoveS5 = true;
    co_await engine::wait(0.3);
    anim_S1->set_trigger("10");
    co_await engine::wait(0.3);
    anim_S1->set_trigger("11");
    co_await engine::wait(2);
    anim_S1->set_trigger("12");
    co_await engine::wait(0.4);
    khoc->set_active(true);
    camera_Fllow->set_enabled(false);  // the camera stays where it is from here on
    // Adds 6 to x at once, e.g. from 2 to 8, while isMoveS2 is still down, so no walking step
    // mixes with the jump.
    shift_x(object_of(anim_S2), 6);
    co_await engine::wait(1);
    isMoveS2 = true;
    anim_S2->set_trigger("3");
    co_await engine::wait(3.3);
    isMoveS2 = false;
    anim_S2->set_trigger("12");
    co_await engine::wait(1);
    anim_S2->set_trigger("4");
    co_await engine::wait(0.5);
    anim_S1->set_trigger("13");
    khoc->set_active(false);
    co_await engine::wait(1.5);
    anim_S1->set_trigger("14");
    co_await engine::wait(1);
    anim_S1->set_trigger("15");
    isMoveS1 = true;
    // At 1.7 for 0.5 + 0.5 + 0.3 = 1.3 s this walk covers at most 2.21 units.
    speed_S1 = 1.7f;
    co_await engine::wait(0.5);
    anim_S2->set_trigger("5");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("7");
    co_await engine::wait(0.3);
    isMoveS1 = false;
    anim_S1->set_trigger("16");
    anim_Gai_S1->set_trigger("2");
    co_await engine::wait(1.3);
    isMoveS5 = false;
    isMoveS5_1 = true;
    object_of(anim_S5).set_local_scale({-1, 1, 0});
    anim_S5->set_trigger("9");
    co_await engine::wait(2.4);
    anim_S5->set_trigger("11");
    isMoveS5_1 = false;
    co_await engine::wait(1);
    anim_S5->set_trigger("12");
    co_await engine::wait(0.6);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(1);
    anim_S1->set_trigger("17");
    co_await engine::wait(1);
    anim_S1->set_trigger("18");
    isMoveS1 = true;
    // The same speed for 0.6 + 1.8 = 2.4 s gives at most 4.08 units.
    speed_S1 = 1.7f;
    co_await engine::wait(0.6);
    anim_S2->set_trigger("10");
    co_await engine::wait(1.8);
    anim_S1->set_trigger("19");
    isMoveS1 = false;
    co_await engine::wait(1);
    anim_S2->set_trigger("11");
    co_await engine::wait(4);
    Delay_Set_Result();
}

void Level30::describe_type() {
    // The walk flags are left out: they start false and only Set_1 changes them.
    describe_level<Level30>("Level30")
        .field("speed_S1", &Level30::speed_S1)
        .field("speed_S5", &Level30::speed_S5)
        .field("s1", &Level30::s1)
        .field("s5", &Level30::s5)
        .field("s2", &Level30::s2)
        .field("point_Target_1", &Level30::point_Target_1)
        .field("point_Target_2", &Level30::point_Target_2)
        .field("anim_S1", &Level30::anim_S1)
        .field("anim_S2", &Level30::anim_S2)
        .field("anim_S5", &Level30::anim_S5)
        .field("anim_Gai_S1", &Level30::anim_Gai_S1)
        .field("anim_Gai_S5", &Level30::anim_Gai_S5)
        .field("traiTim", &Level30::traiTim)
        .field("camera_Fllow", &Level30::camera_Fllow)
        .field("khoc", &Level30::khoc)
        .sequence("Set_1", &Level30::Set_1)
        .add();
}

}  // namespace game
