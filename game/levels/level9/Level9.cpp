/*
 * Plays the level as one long timed sequence, Set_1, while update moves the figures whose walk
 * flags are up. An arrival only drops its flag and starts nothing, so the waits alone keep the
 * story together, and speed and marks have to suit them. The story has two similar halves: s6
 * walks up and s2 is replaced by the walking figure s2_1, then after a fade s5 walks up and s1 is
 * replaced by s1_1. The prediction, two camera cuts and the result follow.
 */
#include "game/levels/level9/Level9.h"

#include <stdexcept>

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

namespace {

// Switches off every picture part of a figure but the first (the bench it sits on).
void take_apart(engine::Transform& figure) {
    // Counting starts at 1 to keep the first child. With four children, parts 1, 2 and 3 lose
    // their picture; a part without a sprite renderer is passed over, and the objects themselves
    // stay active.
    for (int i = 1; i < figure.child_count(); ++i)
        if (auto* part = figure.child(i).game_object().get_component<engine::SpriteRenderer>()) part->set_enabled(false);
}

// The interface prefab puts the camera rig first under the level controller.
engine::Animator& camera_rig() {
    // This depends on the order of children: another object placed before the rig would be taken
    // for it.
    engine::Transform& rig = Manager_Canvas::Instance->transform().child(0);
    auto* anim = rig.game_object().get_component<engine::Animator>();
    // A rig without an Animator stops the level with an error that names the object, instead of a
    // null dereference below.
    if (!anim) throw std::runtime_error("Level9: the camera rig '" + rig.game_object().path() + "' has no Animator");
    return *anim;
}

// Keeps x but sets z to 0, whatever depth the figure had.
void set_height(engine::Transform& who, float y) { who.set_world_position({who.world_position().x, y, 0}); }

}  // namespace

engine::Sequence Level9::Set_1() {
    anim_Trans->set_trigger("1");
    co_await engine::wait(4);
    anim_S6->set_trigger("1");
    isMove_S6_1 = true;
    // The walk has 2.5 s and no more: at a speed of 2 it covers at most 5 units, and a mark
    // further off is not reached.
    co_await engine::wait(2.5);
    anim_S6->set_trigger("3");
    isMove_S6_1 = false;  // arrived or not
    co_await engine::wait(0.6);
    anim_S6->set_trigger("4");
    co_await engine::wait(1);
    anim_S6->set_trigger("2");
    co_await engine::wait(0.8);
    ex_Heart_S6->set_active(true);
    co_await engine::wait(1);
    anim_Trans->set_trigger("2");
    co_await engine::wait(1.4);
    // The seated figure loses its parts in the same step in which the walking one appears, so the
    // two are not seen together.
    take_apart(*s2);
    s2_1->game_object().set_active(true);
    anim_S2_1->set_trigger("1");
    isMove_S2_1 = true;
    heart_S2_1->set_active(true);
    co_await engine::wait(1.4);
    // Puts s2_1 at the height of its mark 1.4 s into the walk; any way still left is then level.
    set_height(*s2_1, point_S2_1->world_position().y);
    co_await engine::wait(0.1);
    anim_Trans->set_trigger("3");
    co_await engine::wait(1.1);
    s6->set_local_scale({-1, 1, 0});  // turns away
    // Unlike the first walk of s6, this one is not cut short by the sequence and ends when update
    // sees the arrival.
    isMove_S6_2 = true;
    anim_S6->set_trigger("1");
    co_await engine::wait(2.9);
    // The object is switched on before its animator gets the trigger.
    anim_Fade->game_object().set_active(true);
    anim_Fade->set_trigger("1");
    co_await engine::wait(1.3);
    anim_Trans->set_trigger("5");
    co_await engine::wait(4);
    // The second half repeats the waits of the first (2.5, 0.6, 1, 0.8 and 1 s) with s5 in the
    // place of s6.
    anim_S5->set_trigger("1");
    isMove_S5_1 = true;
    co_await engine::wait(2.5);
    anim_S5->set_trigger("3");
    isMove_S5_1 = false;
    co_await engine::wait(0.6);
    anim_S5->set_trigger("4");
    co_await engine::wait(1);
    anim_S5->set_trigger("2");
    co_await engine::wait(0.8);
    ex_Heart_S5->set_active(true);
    co_await engine::wait(1);
    anim_Trans->set_trigger("6");
    co_await engine::wait(2.5);
    take_apart(*s1);
    s1_1->game_object().set_active(true);
    anim_S1_1->set_trigger("1");
    isMove_S1_1 = true;
    co_await engine::wait(0.3);
    // The prediction comes 0.3 s after s1_1 sets off, so any way it still has to go is covered
    // after the choice.
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.05);
    // The figure is raised in two steps: with the mark at height 1 it stands at 0.93 first and at
    // 1 after another 0.3 s.
    set_height(*s1_1, point_S1_1->world_position().y - 0.07f);
    co_await engine::wait(0.3);
    set_height(*s1_1, point_S1_1->world_position().y);
    // Read once and used for both cuts, so they agree: the "Set9" values are 4 then 3 when narrow,
    // otherwise 2 then 1.
    const bool narrow = Manager_Canvas::Instance->is_Aspect;
    if (narrow) camera_rig().set_integer("D_Int_6_15", 0);
    anim_Camera->set_integer("Set9", narrow ? 4 : 2);
    // The camera's state and its position change in the same step, which makes this a cut; the cut
    // back comes 0.2 + 1.1 + 0.3 = 1.6 s later.
    camera_X->transform().set_world_position(trans_Save_Camera->world_position());
    co_await engine::wait(0.2);
    anim_Trans->set_trigger("7");
    co_await engine::wait(1.1);
    anim_Trans->set_trigger("8");
    co_await engine::wait(0.3);
    s5->game_object().set_active(false);
    s1_1->game_object().set_active(false);
    anim_Camera->set_integer("Set9", narrow ? 3 : 1);
    camera_X->transform().set_world_position(trans_Save_Start->world_position());
    co_await engine::wait(1.1);
    s5->set_local_scale({1, 1, 0});
    isMove_S5_2 = true;
    anim_S5->set_trigger("1");
    co_await engine::wait(0.8);
    // Set back to 0 before the closing move, which uses the same animator.
    anim_Camera->set_integer("Set9", 0);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(6);
    // This is 9.85 s of game time after the prediction.
    Delay_Set_Result();
}

// Each figure may have just one flag up at a time: with both flags of s6 or s5 raised, it would be
// pulled towards two marks in one frame. The mover runs only for raised flags, and its true result
// ends the walk.
void Level9::update() {
    const float step = speed * game_step();
    if (isMove_S6_1 && standard_mover_step(*s6, *point_S6_1, step)) isMove_S6_1 = false;
    if (isMove_S6_2 && standard_mover_step(*s6, *point_S6_2, step)) isMove_S6_2 = false;
    if (isMove_S5_1 && standard_mover_step(*s5, *point_S5_1, step)) isMove_S5_1 = false;
    if (isMove_S5_2 && standard_mover_step(*s5, *point_S5_2, step)) isMove_S5_2 = false;
    if (isMove_S2_1 && standard_mover_step(*s2_1, *point_S2_1, step)) isMove_S2_1 = false;
    if (isMove_S1_1 && standard_mover_step(*s1_1, *point_S1_1, step)) isMove_S1_1 = false;
}

void Level9::describe_type() {
    describe_level<Level9>("Level9")
        .field("anim_Trans", &Level9::anim_Trans)
        .field("anim_S2_1", &Level9::anim_S2_1)
        .field("anim_S1_1", &Level9::anim_S1_1)
        .field("anim_S6", &Level9::anim_S6)
        .field("anim_S5", &Level9::anim_S5)
        .field("s6", &Level9::s6)
        .field("s5", &Level9::s5)
        .field("point_S6_1", &Level9::point_S6_1)
        .field("point_S6_2", &Level9::point_S6_2)
        .field("point_S5_1", &Level9::point_S5_1)
        .field("point_S5_2", &Level9::point_S5_2)
        .field("s2_1", &Level9::s2_1)
        .field("s1_1", &Level9::s1_1)
        .field("s2", &Level9::s2)
        .field("s1", &Level9::s1)
        .field("point_S2_1", &Level9::point_S2_1)
        .field("point_S1_1", &Level9::point_S1_1)
        .field("speed", &Level9::speed)
        .field("ex_Heart_S6", &Level9::ex_Heart_S6)
        .field("ex_Heart_S5", &Level9::ex_Heart_S5)
        .field("heart_S2_1", &Level9::heart_S2_1)
        .field("trans_Save_Camera", &Level9::trans_Save_Camera)
        .field("trans_Save_Start", &Level9::trans_Save_Start)
        .field("anim_Camera", &Level9::anim_Camera)
        .field("camera_X", &Level9::camera_X)
        .field("anim_Fade", &Level9::anim_Fade)
        .sequence("Set_1", &Level9::Set_1)
        .add();
}

}  // namespace game
