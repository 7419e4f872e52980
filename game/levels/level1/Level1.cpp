/*
 * Runs the first story from three sides: quest indexes arriving at Set_Quest_Unit, the per-frame
 * walks in update, and delayed calls or a sequence started by name. Quests 2 and 7 each raise a
 * walk flag; update moves S6 while it is up, and the arrival lowers it and starts what follows.
 * All the walks move the transform of s6, so two flags up together would both move it in one
 * frame. Set_Buon takes over at the betrayal arrival and carries the story through the prediction
 * to the result.
 */
#include "game/levels/level1/Level1.h"

#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

namespace {

// Places `who` at `mark`, all three coordinates.
void place(engine::Transform& who, const engine::Transform& mark) { who.set_world_position(mark.world_position()); }

}  // namespace

void Level1::Set_Quest_Unit(int index) {
    switch (index) {
        case 1:
            s1->set_active(false);
            icon_Yeu->set_active(false);
            s3->game_object().set_active(true);
            s3->set_trigger("1");
            break;
        case 2:
            s6->set_active(true);
            is_S6_Move = true;
            anim_S6->set_trigger("1");
            break;
        case 3:
            icon_Yeu_S4->game_object().set_active(false);
            break;
        case 4:
            // The figures jump to their marks in the same call that removes the backdrop, so the
            // next time of day appears with them already in place.
            place(*trans_S3, *S3_1);
            place(*trans_S4, *S4_1);
            bg_Out1->set_active(false);
            break;
        case 5:
            place(*trans_S3, *S3_2);
            place(*trans_S4, *S4_2);
            bg_Out2->set_active(false);
            break;
        case 6:
            s3->game_object().set_active(false);
            s2->set_active(true);
            break;
        case 7:
            icon_KhinhBi->game_object().set_active(false);
            // The first visit ended with s6 switched off at s6_Point1, so it is switched on again
            // and put on its start mark before the flag goes up; otherwise the walk would begin
            // from the old spot.
            s6->set_active(true);
            place(s6->transform(), *s6_Betray_Point1);
            is_S6_Betray = true;
            anim_S6->set_trigger("1");
            break;
        // An index outside 1 to 7, 0 included, changes nothing and raises no error.
        default:
            break;
    }
}

void Level1::update() {
    engine::Transform& who = s6->transform();
    const float step = game_step();
    // The mover is handed a distance, not a speed: with speed_s6 at 2 and a game step of 0.02 s,
    // that is 0.04 units for this frame. While game time stands still no walk advances.
    if (is_S6_Move && standard_mover_step(who, *s6_Point2, speed_s6 * step)) {
        is_S6_Move = false;
        anim_S6->set_trigger("2");
        // All three delays count from this arrival: the sneer at 0.2 s, S4's reaction at 0.4 s,
        // the walk off after time_Delay_S6_Step1.
        invoke("Delay_S6_Step1", time_Delay_S6_Step1);
        invoke("Delay_icon_KhinhBi", 0.2);
        invoke("Delay_Yeu_S4", 0.4);
    }
    if (is_S6_Step1 && standard_mover_step(who, *s6_Point1, speed_s6 * step)) {
        s6->set_active(false);
        is_S6_Step1 = false;
    }
    if (is_S6_Betray && standard_mover_step(who, *s6_Betray_Point2, speed_s6 * step)) {
        // Lowered before the sequence starts, so that later frames do not start Set_Buon again.
        is_S6_Betray = false;
        anim_S6->set_trigger("2");
        start_sequence("Set_Buon");
    }
    // The last walk off is a slow stroll whatever speed_s6 is.
    if (is_S6_Betray_Step2 && standard_mover_step(who, *s6_Betray_Point1, 1.0f * step)) {
        s6->set_active(false);
        is_S6_Betray_Step2 = false;
    }
}

void Level1::Delay_S6_Step1() {
    is_S6_Step1 = true;
    s6->transform().set_local_scale({-0.8f, 0.8f, 1});  // S6 turns round
    anim_S6->set_trigger("1");
}

void Level1::Delay_icon_KhinhBi() {
    icon_KhinhBi->game_object().set_active(true);
    icon_KhinhBi->set_trigger("1");
}

void Level1::Delay_Yeu_S4() {
    anim_S4->set_trigger("4");
    // A second delay on top of the first: the hearts are triggered 0.4 + 2.7 = 3.1 game seconds
    // after S6's first arrival.
    invoke("Delay_Icon_YeuS4", 2.7);
}

void Level1::Delay_Icon_YeuS4() { icon_Yeu_S4->set_trigger("1"); }

void Level1::Delay_S2_Boring3() { anim_S2->set_trigger("4"); }

// The prediction comes 0.2 + 1.5 + 1.9 = 3.6 s after the betrayal arrival. After the choice, 1 +
// 1.8 + 1.8 = 4.6 s pass before S6 leaves, and 4.5 + 6 = 10.5 s more before the result.
engine::Sequence Level1::Set_Buon() {
    co_await engine::wait(0.2);
    anim_S6->set_trigger("5");
    co_await engine::wait(1.5);
    anim_S6->set_trigger("3");
    co_await engine::wait(1.9);
    Delay_Set_Predict();  // game time stands still until the player has chosen
    co_await engine::wait(1);
    anim_S4->set_trigger("6");
    co_await engine::wait(1.8);
    anim_S2->set_trigger("2");
    co_await engine::wait(1.8);
    // Takes back the mirrored x scale that Delay_S6_Step1 left on S6. The flag then lets update
    // walk him off while this sequence keeps to its own waits; neither waits for the other.
    s6->transform().set_local_scale({0.8f, 0.8f, 1});
    is_S6_Betray_Step2 = true;
    anim_S6->set_trigger("4");
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(4.5);
    anim_S2->set_trigger("3");
    co_await engine::wait(6);
    Delay_Set_Result();
}

void Level1::describe_type() {
    // The names given to op and sequence are the strings that invoke and start_sequence use above,
    // so both places must change together.
    describe_level<Level1>("Level1")
        .field("s1", &Level1::s1)
        .field("s2", &Level1::s2)
        .field("s3", &Level1::s3)
        .field("s4", &Level1::s4)
        .field("s5", &Level1::s5)
        .field("s6", &Level1::s6)
        .field("icon_Yeu", &Level1::icon_Yeu)
        .field("icon_KhinhBi", &Level1::icon_KhinhBi)
        .field("s6_Betray_Point1", &Level1::s6_Betray_Point1)
        .field("s6_Betray_Point2", &Level1::s6_Betray_Point2)
        .field("anim_S6", &Level1::anim_S6)
        .field("s6_Point1", &Level1::s6_Point1)
        .field("s6_Point2", &Level1::s6_Point2)
        .field("speed_s6", &Level1::speed_s6)
        .field("time_Delay_S6_Step1", &Level1::time_Delay_S6_Step1)
        .field("anim_S4", &Level1::anim_S4)
        .field("icon_Yeu_S4", &Level1::icon_Yeu_S4)
        .field("trans_S3", &Level1::trans_S3)
        .field("trans_S4", &Level1::trans_S4)
        .field("S3_1", &Level1::S3_1)
        .field("S3_2", &Level1::S3_2)
        .field("S4_1", &Level1::S4_1)
        .field("S4_2", &Level1::S4_2)
        .field("bg_Out1", &Level1::bg_Out1)
        .field("bg_Out2", &Level1::bg_Out2)
        .field("anim_S2", &Level1::anim_S2)
        .field("anim_Camera", &Level1::anim_Camera)
        .op("Delay_S6_Step1", &Level1::Delay_S6_Step1)
        .op("Delay_icon_KhinhBi", &Level1::Delay_icon_KhinhBi)
        .op("Delay_Yeu_S4", &Level1::Delay_Yeu_S4)
        .op("Delay_Icon_YeuS4", &Level1::Delay_Icon_YeuS4)
        .op("Delay_S2_Boring3", &Level1::Delay_S2_Boring3)
        .sequence("Set_Buon", &Level1::Set_Buon)
        .add();
}

}  // namespace game
