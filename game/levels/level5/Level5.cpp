/*
 * Stages two mirrored trips and a shared ending. In Set_1 S1 goes out to point_S1 and back to
 * point_S1_Start, in Set_2 S2 does the same with its own marks, and in Set_3 both leave for their
 * end points. The sequences time the cues and raise the walk flags; update moves the characters
 * and lowers each flag on arrival. Only the two return arrivals start another sequence, because
 * the outward and end walks run beside a sequence that is already keeping time.
 */
#include "game/levels/level5/Level5.h"

#include "engine/core/game_object.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level5::Set_1() {
    anim_S1->set_trigger("1");
    co_await engine::wait(0.3);
    icon_Yeu_S1->set_trigger("1");
    co_await engine::wait(0.9);
    icon_Yeu_S1->game_object().set_active(false);
    co_await engine::wait(0.2);
    // The cues below do not wait for this walk. In 2.5 s it covers at most 2.5 * speed_Move, e.g.
    // 5 units at speed 2, so point_S1 has to lie within that distance.
    isMove1 = true;
    anim_S1->set_trigger("2");
    anim_Thanh->set_trigger("1");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("1");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("2");
    co_await engine::wait(0.3);
    anim_S2->set_trigger("3");
    co_await engine::wait(0.8);
    anim_S1->set_trigger("8");
    co_await engine::wait(0.1);
    anim_S1->set_trigger("9");
    isMove1_Start = true;  // 2.5 s after isMove1: S1 must stand at point_S1 by now
    anim_Thanh->set_trigger("2");
}

engine::Sequence Level5::Set_2() {
    co_await engine::wait(1);
    anim_S2->set_trigger("11");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("4");
    co_await engine::wait(0.1);
    icon_Yeu_S2->set_trigger("1");
    co_await engine::wait(0.9);
    icon_Yeu_S2->game_object().set_active(false);
    co_await engine::wait(0.3);
    // S2's outward walk has the same 2.5 s limit, with 0.8 + 0.5 + 0.3 + 0.8 + 0.1 between the two
    // flags.
    isMove2 = true;
    anim_S2->set_trigger("5");
    anim_Thanh->set_trigger("3");
    co_await engine::wait(0.8);
    anim_S1->set_trigger("6");
    co_await engine::wait(0.5);
    anim_S1->set_trigger("4");
    co_await engine::wait(0.3);
    anim_S1->set_trigger("5");
    co_await engine::wait(0.8);
    anim_S2->set_trigger("9");
    co_await engine::wait(0.1);
    anim_S2->set_trigger("10");
    isMove2_Start = true;  // 2.5 s after isMove2
    anim_Thanh->set_trigger("4");
}

engine::Sequence Level5::Set_3() {
    co_await engine::wait(1);
    anim_S1->set_trigger("11");
    co_await engine::wait(1);
    anim_S1->set_trigger("1");
    co_await engine::wait(0.3);
    // Set_1 switched this icon's object off, so it is switched on again before its cue; the same
    // holds for S2's icon and Set_2.
    icon_Yeu_S1->game_object().set_active(true);
    icon_Yeu_S1->set_trigger("1");
    co_await engine::wait(1);
    anim_S2->set_trigger("4");
    co_await engine::wait(0.1);
    icon_Yeu_S2->game_object().set_active(true);
    icon_Yeu_S2->set_trigger("1");
    co_await engine::wait(0.9);
    icon_Yeu_S1->game_object().set_active(false);
    icon_Yeu_S2->game_object().set_active(false);
    // Both walks have run for 0.4 s when the story stops, e.g. 0.8 units at speed 2, and go on
    // from there after the choice.
    isMove1_End = true;
    isMove2_End = true;
    anim_S2->set_trigger("5");
    anim_S1->set_trigger("2");
    co_await engine::wait(0.4);
    Delay_Set_Predict();  // the end walks stand still until the player has chosen
    co_await engine::wait(0.4);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(8);
    // Comes 0.4 + 8 = 8.4 s of game time after the choice, by the clock alone: the end arrivals
    // are not waited for.
    Delay_Set_Result();
}

void Level5::update() {
    const float step = speed_Move * game_step();
    // Two flags of one character may be set at once (a late meeting walk): each moves it in turn.
    if (isMove1 && standard_mover_step(*trans_S1, *point_S1, step)) {
        anim_S1->set_trigger("7");
        isMove1 = false;
    }
    if (isMove1_Start && standard_mover_step(*trans_S1, *point_S1_Start, step)) {
        anim_S1->set_trigger("10");
        isMove1_Start = false;
        // Set_1 has no wait left after raising this flag, so it is over before Set_2 begins.
        start_sequence("Set_2");
    }
    if (isMove2 && standard_mover_step(*trans_S2, *point_S2, step)) {
        anim_S2->set_trigger("8");
        isMove2 = false;
    }
    if (isMove2_Start && standard_mover_step(*trans_S2, *point_S2_Start, step)) {
        anim_S2->set_trigger("7");
        isMove2_Start = false;
        // The same handover for S2: the return ends Set_2's part and opens the ending.
        start_sequence("Set_3");
    }
    if (isMove1_End && standard_mover_step(*trans_S1, *point_S1_End, step)) {
        // The end arrivals only play a cue and lower their flag; Set_3 is still running and brings
        // the result itself.
        anim_S1->set_trigger("12");
        isMove1_End = false;
    }
    if (isMove2_End && standard_mover_step(*trans_S2, *point_S2_End, step)) {
        anim_S2->set_trigger("8");
        isMove2_End = false;
    }
}

void Level5::describe_type() {
    // Set_2 and Set_3 must keep these names, as update starts them by name.
    describe_level<Level5>("Level5")
        .field("trans_S1", &Level5::trans_S1)
        .field("point_S1", &Level5::point_S1)
        .field("point_S1_Start", &Level5::point_S1_Start)
        .field("point_S1_End", &Level5::point_S1_End)
        .field("trans_S2", &Level5::trans_S2)
        .field("point_S2", &Level5::point_S2)
        .field("point_S2_Start", &Level5::point_S2_Start)
        .field("point_S2_End", &Level5::point_S2_End)
        .field("speed_Move", &Level5::speed_Move)
        .field("anim_S1", &Level5::anim_S1)
        .field("anim_S2", &Level5::anim_S2)
        .field("icon_Yeu_S1", &Level5::icon_Yeu_S1)
        .field("icon_Yeu_S2", &Level5::icon_Yeu_S2)
        .field("anim_Thanh", &Level5::anim_Thanh)
        .field("anim_Camera", &Level5::anim_Camera)
        .sequence("Set_1", &Level5::Set_1)
        .sequence("Set_2", &Level5::Set_2)
        .sequence("Set_3", &Level5::Set_3)
        .add();
}

}  // namespace game
