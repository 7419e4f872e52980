/*
 * Carries the play button from press to level load in two steps, each behind its own latch.
 * Set_Start must have stored a scene name first; Set_Anim_Play then starts the fade, and
 * Fade_Manager calls Set_Play once the screen is covered. Neither latch is cleared here, so one
 * Loading serves one start.
 */
#include "game/menu/Loading.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"

namespace game {

void Loading::Set_Start(const std::string& level_) { level = level_; }

void Loading::Set_Anim_Play() {
    if (one_Play) return;
    one_Play = true;
    anim_Btn_Play->set_trigger("1");
    Manager_Level::Instance->Set_Fade_In();
}

void Loading::Set_Play() {
    if (isPlay) return;
    isPlay = true;
    // Start_Game takes false here and true in Set_Sound_Start, so the two calls tell the music
    // manager which side of the load it is on.
    Manager_Level::Instance->musicManager->Start_Game(false);
    runtime().load_scene(level);
}

void Loading::Set_Scale() {
    Trans_T1->set_active(false);
    Trans_T2->set_active(true);
    // Sets the end scale directly, as the intro animation may not have run to bring the pieces
    // there.
    for (auto& piece : list_Anim_Start) piece->transform().set_local_scale({1, 1, 1});
}

void Loading::Set_Sound_Start() { Manager_Level::Instance->musicManager->Start_Game(true); }

void Loading::describe_type() {
    engine::describe<Loading>("Loading")
        .field("isPlay", &Loading::isPlay)
        .field("anim_Btn_Play", &Loading::anim_Btn_Play)
        .field("list_Anim_Start", &Loading::list_Anim_Start)
        .field("Trans_T1", &Loading::Trans_T1)
        .field("Trans_T2", &Loading::Trans_T2)
        .field("anim_Canvas", &Loading::anim_Canvas)
        .op("Set_Start", &Loading::Set_Start)
        .op("Set_Anim_Play", &Loading::Set_Anim_Play)
        .op("Set_Play", &Loading::Set_Play)
        .op("Set_Scale", &Loading::Set_Scale)
        .op("Set_Sound_Start", &Loading::Set_Sound_Start)
        .add();
}

void Panel_Fade::Set_Load() {}

void Panel_Fade::describe_type() { engine::describe<Panel_Fade>("Panel_Fade").op("Set_Load", &Panel_Fade::Set_Load).add(); }

}  // namespace game
