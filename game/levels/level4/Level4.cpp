/*
 * Plays the story as a relay between sequences and walks. Set_1 to Set_6 each fire their cues and
 * raise one walk flag; update moves that character until standard_mover_step reports the arrival,
 * then plays the arrival cue, lowers the flag and starts the next sequence by name. A walk may
 * therefore take as long as its distance and speed_Move require without upsetting the cues after
 * it. Set_7 raises no flag and closes the chain with the result.
 */
#include "game/levels/level4/Level4.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

engine::Sequence Level4::Set_1() {
    s6->set_trigger("1");
    co_await engine::wait(1.5);
    s2->set_trigger("1");
    co_await engine::wait(0.4);
    icon_Yeu->set_trigger("1");
    co_await engine::wait(0.6);
    icon_Yeu->game_object().set_active(false);
    co_await engine::wait(0.6);
    s6->set_trigger("2");
    co_await engine::wait(0.2);
    // Set_1 ends here; what follows waits for the arrival at point1, not for a fixed time.
    isMove1 = true;
    s2->set_trigger("2");
}

engine::Sequence Level4::Set_2() {
    // The three stall visits share one pattern: a short pause, the giving cue, 3.3 s for it to
    // play, then the icon goes, a part of the house appears and the next walk begins. S2 stands
    // here for 0.2 + 3.3 = 3.5 s.
    co_await engine::wait(0.2);
    s2->set_trigger("3");
    co_await engine::wait(3.3);
    isMove2 = true;
    icon_Clock->set_enabled(false);
    bg_Clock->set_active(false);
    bg_1->set_active(true);
    s2->set_trigger("2");
}

engine::Sequence Level4::Set_3() {
    co_await engine::wait(0.2);
    s2->set_trigger("4");
    co_await engine::wait(3.3);
    isMove3 = true;
    icon_Money->set_enabled(false);
    bg_2->set_active(true);
    s2->set_trigger("2");
}

engine::Sequence Level4::Set_4() {
    co_await engine::wait(0.1);
    s2->set_trigger("5");
    co_await engine::wait(3.3);
    icon_Heart->set_enabled(false);
    bg_3->set_active(true);
    isMove4 = true;
    s2->set_trigger("2");
}

engine::Sequence Level4::Set_5() {
    co_await engine::wait(0.1);
    icon_Yeu_S6->set_trigger("1");
    co_await engine::wait(0.7);
    s6->set_trigger("4");
    co_await engine::wait(0.2);
    // S3 waits beyond the widest screen's edge, so he sets off 1.5 s sooner to step into the
    // 16:9 frame, and to arrive, exactly when he would from just outside it.
    s3->set_trigger("1");
    isMove_S3_1 = true;
    // The sequence runs on beside the walk for this half second, while Set_6 waits for S3's
    // arrival.
    co_await engine::wait(0.5);
    s2->set_trigger("7");
    icon_Yeu_S6->game_object().set_active(false);
}

engine::Sequence Level4::Set_6() {
    co_await engine::wait(0.3);
    bg_S3->set_active(false);
    s3->set_trigger("3");
    co_await engine::wait(1.3);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(0.8);
    s6->set_trigger("5");
    co_await engine::wait(2);
    s6->game_object().transform().set_local_scale({-1, 1, 1});  // S6 turns to face the other way
    heart_Black->set_active(true);
    co_await engine::wait(0.4);
    s2->set_trigger("9");
    co_await engine::wait(0.4);
    s6->set_trigger("6");
    co_await engine::wait(2.2);
    // Both hearts are switched in one step with no wait between, so no frame shows the two
    // together or neither.
    bg_S6_Heart->set_active(true);
    heart_S6->set_active(false);
    co_await engine::wait(0.4);
    s6->set_trigger("7");
    // Raised 6.2 s of game time after the choice: 0.8 + 2 + 0.4 + 0.4 + 2.2 + 0.4. The arrival
    // starts Set_7.
    isMove_S6_1 = true;
    co_await engine::wait(0.4);
    s2->set_trigger("10");
}

engine::Sequence Level4::Set_7() {
    co_await engine::wait(0.1);
    s3->set_trigger("4");
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    // The closing shot gets 8 s of game time before the result.
    co_await engine::wait(8);
    Delay_Set_Result();
}

void Level4::update() {
    // One row per walk. flag is a reference, so lowering it in the loop changes the level's own
    // member even though the rows are const. The table is built anew on each update and
    // dereferences every character, mark and animator in it, so all of them must be wired before
    // their walk begins.
    struct Walk {
        bool& flag;
        engine::Transform& who;
        const engine::Transform& mark;
        engine::Animator& anim;
        const char* arrival;
        const char* next;
    };
    const Walk walks[] = {
        {isMove1, *trans_S2, *point1, *s2, "6", "Set_2"},          {isMove2, *trans_S2, *point2, *s2, "6", "Set_3"},
        {isMove3, *trans_S2, *point3, *s2, "6", "Set_4"},          {isMove4, *trans_S2, *point4, *s2, "6", "Set_5"},
        {isMove_S3_1, *trans_S3, *point_S3_1, *s3, "2", "Set_6"}, {isMove_S6_1, *trans_S6, *point_S6_1, *s6, "8", "Set_7"},
    };
    const float step = speed_Move * game_step();
    for (const Walk& w : walks) {
        // The flag is tested first, so a character whose flag is down is not moved at all.
        if (!w.flag || !standard_mover_step(w.who, w.mark, step)) continue;
        w.anim.set_trigger(w.arrival);
        // Without this the row would be handled again on the next frame and its sequence started
        // once more.
        w.flag = false;
        start_sequence(w.next);
    }
}

void Level4::describe_type() {
    // The sequence names must match those in update's table, since start_sequence finds them by
    // name.
    describe_level<Level4>("Level4")
        .field("s6", &Level4::s6)
        .field("s2", &Level4::s2)
        .field("s3", &Level4::s3)
        .field("icon_Yeu", &Level4::icon_Yeu)
        .field("trans_S2", &Level4::trans_S2)
        .field("trans_S3", &Level4::trans_S3)
        .field("trans_S6", &Level4::trans_S6)
        .field("point1", &Level4::point1)
        .field("point2", &Level4::point2)
        .field("point3", &Level4::point3)
        .field("point4", &Level4::point4)
        .field("point_S3_1", &Level4::point_S3_1)
        .field("point_S6_1", &Level4::point_S6_1)
        .field("speed_Move", &Level4::speed_Move)
        .field("bg_Clock", &Level4::bg_Clock)
        .field("bg_Money", &Level4::bg_Money)
        .field("bg_Heart", &Level4::bg_Heart)
        .field("bg_1", &Level4::bg_1)
        .field("bg_2", &Level4::bg_2)
        .field("bg_3", &Level4::bg_3)
        .field("icon_Clock", &Level4::icon_Clock)
        .field("icon_Money", &Level4::icon_Money)
        .field("icon_Heart", &Level4::icon_Heart)
        .field("icon_Yeu_S6", &Level4::icon_Yeu_S6)
        .field("bg_S3", &Level4::bg_S3)
        .field("heart_Black", &Level4::heart_Black)
        .field("bg_S6_Heart", &Level4::bg_S6_Heart)
        .field("heart_S6", &Level4::heart_S6)
        .field("anim_Camera", &Level4::anim_Camera)
        .sequence("Set_1", &Level4::Set_1)
        .sequence("Set_2", &Level4::Set_2)
        .sequence("Set_3", &Level4::Set_3)
        .sequence("Set_4", &Level4::Set_4)
        .sequence("Set_5", &Level4::Set_5)
        .sequence("Set_6", &Level4::Set_6)
        .sequence("Set_7", &Level4::Set_7)
        .add();
}

}  // namespace game
