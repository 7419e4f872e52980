/*
 * Drives the story as a chain of small steps instead of one long sequence. update polls the
 * walking flags, and each arrival triggers clips and schedules the next step by name through
 * invoke or start_sequence. The walk from stop to stop is a loop closed by Set_End_ChiTro, with
 * index_ChiTro counting the rounds and choosing the next mark or the way out to the S4 scenes.
 * From there the steps run in a line to Delay_Anim_Camera, which shows the result.
 */
#include "game/levels/level2/Level2.h"

#include <algorithm>

#include "engine/render/render.h"
#include "game/level_play/Manager_Canvas.h"
#include "game/levels/standard_mover.h"

namespace game {

namespace {
// A walk step that never passes its mark; arrived within 0.1.
bool walk(engine::Transform& who, const engine::Transform& mark, float step) { return standard_mover_step(who, mark, step); }
}  // namespace

// The first leg's marks are set here; Set_End_ChiTro sets those of the later legs.
void Level2::start() {
    target_Point = point1;
    target_Heart = point_Heart_1;
}

void Level2::Set_Quest_Unit(int index) {
    if (index != 1) return;
    isMove_1 = true;
    anim_S1->set_trigger("1");
    anim_S2->set_trigger("1");
    // This comes after the triggers, since it moves the clips they start ahead in time.
    skip_walk_in_beyond_screen();
}

// The pair is placed beyond the widest screen's edge, so on a narrower one they would walk
// unseen for seconds. Play that unseen stretch at once: they start as far beyond this screen's
// edge, and their clips (with the camera's mark, which backs off as fast as they come) jump
// ahead by the same time, so every later moment is as it would have been.
void Level2::skip_walk_in_beyond_screen() {
    const engine::Camera* cam = anim_Camera->game_object().get_component<engine::Camera>();
    // Without a camera there is no edge to measure, and a speed of zero would divide by zero
    // below.
    if (!cam || speed_Move <= 0) return;
    constexpr float kWidest = 21.0f / 9;
    // A screen wider than 21:9 counts as 21:9 and gives nothing to skip; one narrower than 4:3
    // counts as 4:3.
    const float aspect = std::clamp(cam->aspect(), 4.0f / 3, kWidest);
    // With an orthographic size of 5 on a 16:9 screen this is 5 * (2.333 - 1.778), about 2.78
    // units; at a speed of 2 the clips then jump ahead by 1.39 s.
    const float unseen = cam->orthographic_size * (kWidest - aspect);  // half-width difference
    if (unseen <= 0) return;
    engine::Vec3 at = couple->world_position();
    couple->set_world_position({at.x + unseen, at.y, at.z});
    anim_S1->advance(unseen / speed_Move);
    anim_S2->advance(unseen / speed_Move);
}

void Level2::update() {
    const float step = speed_Move * game_step();
    if (isMove_1) {
        // The result is kept and not acted on at once, so that the heart is still tested in the
        // frame of arrival.
        bool arrived = walk(*couple, *target_Point, step);
        // Tested after the step, on x and y alone, so a difference in depth doesn't matter.
        // enb_Heart_1 limits the heart to one showing per leg.
        if (!enb_Heart_1 && engine::distance(couple->world_position().xy(), target_Heart->world_position().xy()) < 0.1f) {
            heart->set_active(true);
            enb_Heart_1 = true;
            invoke("Delay_Heart", 1);
        }
        if (arrived) {
            isMove_1 = false;
            anim_S1->set_trigger("2");
            anim_S2->set_trigger("2");
            invoke("Set_S3_ChiTro", 0.5);
        }
    }
    if (is_Move_S4 && walk(*s4_Move_Scale, *point_S4, step)) {
        anim_S4->set_trigger("3");
        is_Move_S4 = false;
        invoke("S2_BatNgo", 0.5);
    }
    if (move_S2_Get_Heart && walk(s2->transform(), *point_S2_Get_Heart, step)) {
        anim_S2->set_trigger("6");
        move_S2_Get_Heart = false;
        // The heart changes hands within one frame: his goes on as hers goes off.
        s2_Heart->set_active(true);
        s4_4_Heart->set_active(false);
        invoke("Delay_Move_S2_S4", 0.4);
    }
    if (move_S2_S4) {
        // Both head for the same mark, but his arrival alone ends the walk for the two of them.
        bool arrived = walk(s2->transform(), *point_S2_S4, step);
        walk(*s4_Move_Scale, *point_S2_S4, step);
        if (arrived) move_S2_S4 = false;  // she stops with him, wherever she is
    }
}

void Level2::Delay_Heart() { heart->set_active(false); }

// s3 takes the place of s2 until Set_End_ChiTro swaps them back. The object is switched on before
// its clip is triggered.
void Level2::Set_S3_ChiTro() {
    s2->set_active(false);
    s3->set_active(true);
    anim_S3->set_trigger("1");
    invoke("Delay_Set_ChiTro", 1.7);
}

// Plays S1's reaction for the current round: 1 gives "3", 2 gives "5", 3 gives "6" and 4 gives
// "7". The index then moves on, so Set_End_ChiTro must come after this and reads the number of the
// next round.
void Level2::Delay_Set_ChiTro() {
    static const char* const kReaction[] = {"3", "5", "6", "7"};
    if (index_ChiTro >= 1 && index_ChiTro <= 4) anim_S1->set_trigger(kReaction[index_ChiTro - 1]);
    ++index_ChiTro;
}

void Level2::Set_End_ChiTro() {
    s2->set_active(true);
    s3->set_active(false);
    engine::Transform* stops[] = {point2.get(), point3.get(), point4.get()};
    engine::Transform* hearts[] = {point_Heart_2.get(), point_Heart_3.get(), point_Heart_4.get()};
    // The index is already one ahead: 2 after the first stop picks stops[0], which is point2, and
    // 4 picks point4. After the fourth stop it is 5, and the walk gives way to S4.
    if (index_ChiTro >= 2 && index_ChiTro <= 4) {
        anim_S1->set_trigger("1");
        anim_S2->set_trigger("1");
        // Rearms the heart for the new leg; left true, it would not show again.
        enb_Heart_1 = false;
        isMove_1 = true;
        target_Point = stops[index_ChiTro - 2];
        target_Heart = hearts[index_ChiTro - 2];
    } else {
        invoke("Delay_S4_Happy", 1);
    }
}

void Level2::Delay_S4_Happy() {
    anim_S4->set_trigger("4");
    invoke("Delay_Icon_Yeu", 1);
}

void Level2::Delay_Icon_Yeu() {
    icon_Yeu_S4->set_active(true);
    icon_Yeu_S4->get_component<engine::Animator>()->set_trigger("1");
    invoke("Delay_Dua_TraiTim", 1.5);
}

void Level2::Delay_Dua_TraiTim() {
    anim_S4->set_trigger("1");
    invoke("Delay_Move_S4", 0.8);
    icon_Yeu_S4->set_active(false);
}

void Level2::Delay_Move_S4() {
    anim_S4->set_trigger("2");
    is_Move_S4 = true;
}

// Both delays count from here, so S1_BatNgo is due 0.8 s after the call that stops for the
// prediction.
void Level2::S2_BatNgo() {
    anim_S2->set_trigger("3");
    invoke("Delay_Set_Predict", 1);
    invoke("S1_BatNgo", 1.8);
}

void Level2::S1_BatNgo() {
    anim_S1->set_trigger("11");
    start_sequence("S3_SuyNghi");
}

void Level2::Delay_Move_S2_S4() {
    // Sets the scale outright, so any mirroring or resizing she had before is gone.
    s4_Move_Scale->set_local_scale({1, 1, 1});
    anim_S2->set_trigger("5");
    anim_S4->set_trigger("6");
    start_sequence("Delay_Anim_Camera");
    move_S2_S4 = true;
}

// Runs 4.3 s from its start to the moment he sets off for the heart. It ends by raising
// move_S2_Get_Heart, and update carries the story on from there.
engine::Sequence Level2::S3_SuyNghi() {
    co_await engine::wait(1);
    s2->set_active(false);
    s3->set_active(true);
    anim_S3->set_trigger("2");
    co_await engine::wait(0.3);
    icon_Yeu_S2->set_active(true);
    icon_Yeu_S2->get_component<engine::Animator>()->set_trigger("1");
    co_await engine::wait(1.5);
    // The icon goes off in the same step that brings s2 back in place of s3.
    icon_Yeu_S2->set_active(false);
    s2->set_active(true);
    s3->set_active(false);
    co_await engine::wait(0.5);
    anim_S3->set_trigger("2");
    co_await engine::wait(0.5);
    anim_S3->set_trigger("4");
    co_await engine::wait(0.5);
    anim_S2->set_trigger("5");
    move_S2_Get_Heart = true;
    anim_S1->set_trigger("12");
}

// Runs beside the walk that update steps for s2 and s4_Move_Scale, and doesn't wait for its
// arrival: the result comes 9.75 s after the start, wherever they are.
engine::Sequence Level2::Delay_Anim_Camera() {
    co_await engine::wait(0.5);
    anim_S1->set_trigger("13");
    co_await engine::wait(2);
    Manager_Canvas::Instance->Set_Zoom_Camera(anim_Camera);
    co_await engine::wait(7.25);
    Manager_Canvas::Instance->Set_Result();
}

// The four shape steps form a chain, each hiding the shape the one before it showed. They must run
// in order: going from the first straight to the third would leave nguGiac visible beside tamGiac.
void Level2::Set_Borring_1() {
    vuong->set_active(false);
    nguGiac->set_active(true);
}
void Level2::Set_Borring_2() {
    nguGiac->set_active(false);
    tron->set_active(true);
}
void Level2::Set_Borring_3() {
    tron->set_active(false);
    tamGiac->set_active(true);
}
void Level2::Set_Borring_4() {
    tamGiac->set_active(false);
    vuongNho->set_active(true);
}
// These triggers are not one run of numbers: "5", "6" and "7" in between belong to
// Delay_Set_ChiTro.
void Level2::Set_NgangDau() { anim_S1->set_trigger("4"); }
void Level2::Set_NgangDau2() { anim_S1->set_trigger("8"); }
void Level2::Set_NgangDau3() { anim_S1->set_trigger("9"); }
void Level2::Set_NgangDau4() { anim_S1->set_trigger("10"); }

// invoke and start_sequence find their targets by these strings, so renaming a step means changing
// its entry here and each call that names it.
void Level2::describe_type() {
    describe_level<Level2>("Level2", Callbacks::PredictOnly)
        .field("speed_Move", &Level2::speed_Move)
        .field("couple", &Level2::couple)
        .field("point1", &Level2::point1)
        .field("point2", &Level2::point2)
        .field("point3", &Level2::point3)
        .field("point4", &Level2::point4)
        .field("anim_S1", &Level2::anim_S1)
        .field("anim_S2", &Level2::anim_S2)
        .field("anim_S3", &Level2::anim_S3)
        .field("anim_S4", &Level2::anim_S4)
        .field("heart", &Level2::heart)
        .field("point_Heart_1", &Level2::point_Heart_1)
        .field("point_Heart_2", &Level2::point_Heart_2)
        .field("point_Heart_3", &Level2::point_Heart_3)
        .field("point_Heart_4", &Level2::point_Heart_4)
        .field("vuong", &Level2::vuong)
        .field("nguGiac", &Level2::nguGiac)
        .field("tron", &Level2::tron)
        .field("tamGiac", &Level2::tamGiac)
        .field("vuongNho", &Level2::vuongNho)
        .field("s1", &Level2::s1)
        .field("s2", &Level2::s2)
        .field("s3", &Level2::s3)
        .field("s4", &Level2::s4)
        .field("trans_Ex", &Level2::trans_Ex)
        .field("icon_Yeu_S4", &Level2::icon_Yeu_S4)
        .field("icon_Yeu_S2", &Level2::icon_Yeu_S2)
        .field("point_S4", &Level2::point_S4)
        .field("point_S2_Get_Heart", &Level2::point_S2_Get_Heart)
        .field("s2_Heart", &Level2::s2_Heart)
        .field("s4_4_Heart", &Level2::s4_4_Heart)
        .field("point_S2_S4", &Level2::point_S2_S4)
        .field("s4_Move_Scale", &Level2::s4_Move_Scale)
        .field("anim_Camera", &Level2::anim_Camera)
        .op("Set_Borring_1", &Level2::Set_Borring_1)
        .op("Set_Borring_2", &Level2::Set_Borring_2)
        .op("Set_Borring_3", &Level2::Set_Borring_3)
        .op("Set_Borring_4", &Level2::Set_Borring_4)
        .op("Set_NgangDau", &Level2::Set_NgangDau)
        .op("Set_NgangDau2", &Level2::Set_NgangDau2)
        .op("Set_NgangDau3", &Level2::Set_NgangDau3)
        .op("Set_NgangDau4", &Level2::Set_NgangDau4)
        .op("Set_End_ChiTro", &Level2::Set_End_ChiTro)
        .op("Delay_Heart", &Level2::Delay_Heart)
        .op("Set_S3_ChiTro", &Level2::Set_S3_ChiTro)
        .op("Delay_Set_ChiTro", &Level2::Delay_Set_ChiTro)
        .op("Delay_S4_Happy", &Level2::Delay_S4_Happy)
        .op("Delay_Icon_Yeu", &Level2::Delay_Icon_Yeu)
        .op("Delay_Dua_TraiTim", &Level2::Delay_Dua_TraiTim)
        .op("Delay_Move_S4", &Level2::Delay_Move_S4)
        .op("S2_BatNgo", &Level2::S2_BatNgo)
        .op("S1_BatNgo", &Level2::S1_BatNgo)
        .op("Delay_Move_S2_S4", &Level2::Delay_Move_S2_S4)
        .sequence("S3_SuyNghi", &Level2::S3_SuyNghi)
        .sequence("Delay_Anim_Camera", &Level2::Delay_Anim_Camera)
        .add();
}

}  // namespace game
