/*
 * Runs a story in stages, where each stage ends by starting something and the next begins when its
 * op is called. Quest unit 1 starts S1_Quat, which breaks the heart; Heart_Break_Complete,
 * Set_Vuong, Set_Tron and Set_Slow_Heart_Complete then each start one timed sequence. The last
 * sequence hands over to update, which walks s1 and then s2 to their points. The arrival of s2
 * leads to the camera zoom and, 5 s later, the result. Sequences and delayed calls are started by
 * name, so the strings must match those in describe_type.
 */
#include "game/levels/level3/Level3.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/level3/Save_Heart.h"
#include "game/levels/standard_mover.h"

namespace game {

// Only unit 1 starts anything; any other index is ignored.
void Level3::Set_Quest_Unit(int index) {
    if (index == 1) start_sequence("S1_Quat");
}

void Level3::update() {
    const float step = speed * game_step();
    // The flag is tested first, so the mover is not stepped while it is off. The mover's return
    // value serves as the arrival test.
    if (isMove_S1 && standard_mover_step(*s1, *point1, step)) {
        // Cleared at once so that the arrival block runs a single time; left set, it would queue
        // Delay_S2_Move again on later frames.
        isMove_S1 = false;
        heart_Break->set_active(false);
        trans_Heart_S1->set_active(true);
        animS1->set_trigger("10");
        // s2 sets off 1 s after s1 arrives, so the two walks never overlap.
        invoke("Delay_S2_Move", 1);
    }
    if (isMove_S2 && standard_mover_step(*s2, *point2, step)) {
        isMove_S2 = false;
        animS2->set_trigger("10");
        invoke("Delay_Camera", 0.2);
    }
}

// These four are plain entry points: each returns at once and leaves the timed work to its
// sequence.
void Level3::Heart_Break_Complete() { start_sequence("Heart_Break_Complete_1"); }
void Level3::Set_Vuong() { start_sequence("Vuong_Complete"); }
void Level3::Set_Tron() { start_sequence("Tron_Complete"); }
void Level3::Set_Slow_Heart_Complete() { start_sequence("Slow_Heart_Complete"); }

void Level3::Delay_S2_Move() {
    isMove_S2 = true;
    animS2->set_trigger("9");
}

// The result comes 5.2 s after s2 arrives: 0.2 s before this call and 5 s after it.
void Level3::Delay_Camera() {
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    invoke("Delay_Set_Result", 5);
}

engine::Sequence Level3::S1_Quat() {
    co_await engine::wait(0.3);
    animS1->set_trigger("1");
    ex_Quat_1->set_active(true);
    co_await engine::wait(2);
    animS2->set_trigger("1");
    co_await engine::wait(1.6);
    animS1->set_trigger("4");
    co_await engine::wait(1.7);
    animS2->set_trigger("2");
    ex_Quat_2->set_active(true);
    co_await engine::wait(1.1);
    animS1->set_trigger("2");
    co_await engine::wait(1.4);
    animS2->set_trigger("4");
    co_await engine::wait(0.6);
    // The whole heart is swapped for the broken one in a single frame, 8.7 s into the sequence
    // (0.3 + 2 + 1.6 + 1.7 + 1.1 + 1.4 + 0.6).
    heart_Ig->set_active(false);
    heart_Break->set_active(true);  // its pieces start to fall
    co_await engine::wait(1.5);
    animS2->set_trigger("3");
    co_await engine::wait(1);
    animS1->set_trigger("3");
}

engine::Sequence Level3::Heart_Break_Complete_1() {
    co_await engine::wait(2.45);
    animS2->set_trigger("6");
    co_await engine::wait(2);
    animS2->set_trigger("7");
    co_await engine::wait(0.2);
    // The same kind of swap, 4.65 s in: vuong_Ig goes as vuong appears, with no wait between, so
    // no frame shows both or neither.
    vuong_Ig->set_active(false);
    vuong->set_active(true);
    co_await engine::wait(2.5);
    animS1->set_trigger("5");
}

engine::Sequence Level3::Vuong_Complete() {
    co_await engine::wait(3);
    // The prediction is asked for here, in mid-story, 3 s after Set_Vuong; the rest of this
    // sequence plays after the choice.
    Manager_Canvas::Instance->Set_Predict();
    co_await engine::wait(0.6);  // counted once the choice has brought game time back
    animS1->set_trigger("2");
    tron_Ig->set_active(false);
    tron->set_active(true);
    co_await engine::wait(1);
    animS2->set_trigger("5");
}

engine::Sequence Level3::Tron_Complete() {
    co_await engine::wait(0.2);
    animS1->set_trigger("5");
    // Comes after the game-time wait above, which therefore still runs at normal pace. If time ran
    // at a tenth, a game-time wait of 1.3 would last 13 real seconds.
    save_Heart->Slow_Heart();
    // Real time from here: the slow motion must not stretch these.
    co_await engine::wait_real(0.2);
    animS2->set_trigger("3");
    co_await engine::wait_real(1.3);
    animS1->set_trigger("3");
}

// Back to game-time waits, so this relies on normal speed having returned; at that speed s1 starts
// walking after 2.7 s.
engine::Sequence Level3::Slow_Heart_Complete() {
    co_await engine::wait(0.6);
    animS1->set_trigger("8");
    co_await engine::wait(0.6);
    animS2->set_trigger("8");
    co_await engine::wait(1.5);
    animS1->set_trigger("9");
    // Set last: from here update carries the story, through the two arrivals.
    isMove_S1 = true;
}

void Level3::describe_type() {
    // The ops include Delay_S2_Move and Delay_Camera because invoke looks them up by these names.
    describe_level<Level3>("Level3", Callbacks::ResultOnly)
        .field("animS1", &Level3::animS1)
        .field("animS2", &Level3::animS2)
        .field("ex_Quat_1", &Level3::ex_Quat_1)
        .field("ex_Quat_2", &Level3::ex_Quat_2)
        .field("heart_Break", &Level3::heart_Break)
        .field("heart_Ig", &Level3::heart_Ig)
        .field("tron_Ig", &Level3::tron_Ig)
        .field("tron", &Level3::tron)
        .field("vuong_Ig", &Level3::vuong_Ig)
        .field("vuong", &Level3::vuong)
        .field("save_Heart", &Level3::save_Heart)
        .field("s1", &Level3::s1)
        .field("s2", &Level3::s2)
        .field("speed", &Level3::speed)
        .field("trans_Heart_S1", &Level3::trans_Heart_S1)
        .field("point1", &Level3::point1)
        .field("point2", &Level3::point2)
        .field("anim_Camera", &Level3::anim_Camera)
        .op("Heart_Break_Complete", &Level3::Heart_Break_Complete)
        .op("Set_Vuong", &Level3::Set_Vuong)
        .op("Set_Tron", &Level3::Set_Tron)
        .op("Set_Slow_Heart_Complete", &Level3::Set_Slow_Heart_Complete)
        .op("Delay_S2_Move", &Level3::Delay_S2_Move)
        .op("Delay_Camera", &Level3::Delay_Camera)
        .sequence("S1_Quat", &Level3::S1_Quat)
        .sequence("Heart_Break_Complete_1", &Level3::Heart_Break_Complete_1)
        .sequence("Vuong_Complete", &Level3::Vuong_Complete)
        .sequence("Tron_Complete", &Level3::Tron_Complete)
        .sequence("Slow_Heart_Complete", &Level3::Slow_Heart_Complete)
        .add();
}

}  // namespace game
