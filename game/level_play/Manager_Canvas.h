// Manager_Canvas: the controller of one story level; every level scene holds exactly one.
// At creation it reads the level number from the scene name ("Level17" gives 17), gives the
// level's saved keys their first values, decides the narrow-screen flag and the language.
// Before the first frame it fills the prediction panel, uncovers the screen, starts the
// level's music and wires the level's interface. At the story's turning point the level
// script calls Set_Predict (game time freezes, the prediction panel opens); the player's
// choice comes in through Set_Btn_Predict; at the story's end Set_Result advances the play
// position, scores the choice, keeps the streak and shows the result panel.
//
// The same class carries the camera framing (Set_Zoom_Camera, Set_Camera_Level16/19/21), the
// language texts and panel (Set_Tick, …) and the pause, quit and music/sound buttons.
//
// One deliberate guard beyond that: a play of a scene scores at most once. A second
// Set_Result in the same play (a second quest unit, or a sequence started twice) is ignored,
// so that it cannot count one play as two finished levels and skip a play-list entry.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/sequence.h"
#include "engine/ui/ui.h"
#include "game/level_play/Data_Level.h"
#include "game/level_play/Design_Predict.h"
#include "game/level_play/Language.h"

namespace game {

class MusicManager;

class Manager_Canvas : public engine::Component {
public:
    static inline engine::Ref<Manager_Canvas> Instance = engine::Ref<Manager_Canvas>::named("Manager_Canvas.Instance");

    int index_Level = 0;  // the level number, from the scene name
    std::shared_ptr<const Data_Level> data_Level;
    bool is_Aspect = false;  // set at creation for screens narrower than 3:2
    engine::Ref<engine::Animator> anim_WatchVideo;  // the watch hint of a player's first levels
    engine::Ref<engine::Animator> anim_Result;      // the result panel; its object is the panel

private:
    int index_Save_Predict = 0;  // the player's choice, 1 or 2; 0 until the first choice
    bool lock_Predict = false;   // set by the first tap on a choice
    bool Checking_Predict = false;  // true while the prediction panel waits for the choice
    // The pace the story wants (1, or a slow motion of its own). The pause and quit panels
    // hold game time at 0 while open and hand this back when closed.
    float story_Time_Scale = 1;
    bool is_Pause_Open = false;
    bool is_Exit_Open = false;

public:
    engine::Ref<engine::Button> btn_RePlay;
    engine::Ref<engine::Button> btn_Next;

private:
    bool lock_Result = false;  // set by the first Set_Btn_Result after the panel opens

public:
    engine::Ref<engine::GameObject> text_True;   // message for a right prediction
    engine::Ref<engine::GameObject> text_False;  // message for a wrong prediction
    engine::Ref<engine::Text> text_Insight;      // the current streak
    engine::Ref<engine::Text> text_Best_Insight; // the best streak
    engine::Ref<engine::GameObject> panel_RateGame;
    engine::Ref<engine::Button> btn_Rate_Game;
    engine::Ref<engine::Button> btn_Cancel_Rate_Game;
    engine::Ref<engine::GameObject> ex_Win;  // the win effect
    engine::Ref<engine::Button> btn_Music;
    engine::Ref<engine::Button> btn_Sound;
    engine::Ref<engine::GameObject> off_Music;  // shown while music is off
    engine::Ref<engine::GameObject> off_Sound;  // shown while sound is off
    engine::Ref<engine::Button> btn_Pause;
    engine::Ref<engine::Button> btn_ReLoad;
    engine::Ref<engine::Button> btn_ExitPause;
    engine::Ref<engine::GameObject> panel_Pause;
    engine::Ref<engine::Animator> anim_Pause;          // "1" open, "2" close
    engine::Ref<engine::Animator> anim_Btn_Exit_Game;  // "1" pressed

private:
    engine::Ref<engine::Image> khung1;  // the prediction panel's two picture frames
    engine::Ref<engine::Image> khung2;

public:
    std::shared_ptr<const Design_Predict> design_Predict;
    engine::Ref<engine::GameObject> panel_Exit;
    engine::Ref<engine::Button> btn_PanelExit_Exit;
    engine::Ref<engine::Button> btn_PanelExit_Cancel;
    engine::Ref<engine::Button> btn_ExitGame;
    engine::Ref<engine::Transform> english;  // the first row of the language list
    engine::Ref<engine::Button> btn_English;
    engine::Ref<engine::Button> btn_Spanish;
    engine::Ref<engine::Button> btn_Portug;
    engine::Ref<engine::Button> btn_VietNam;
    engine::Ref<engine::Button> btn_Russia;
    engine::Ref<engine::Button> btn_Thai;
    engine::Ref<engine::Button> btn_Japan;
    engine::Ref<engine::Button> btn_Korea;
    engine::Ref<engine::Text> text_Language;  // the chosen language's name

private:
    engine::Ref<engine::Text> text_Predict;  // taken from Predict at start
    engine::Ref<engine::Text> text_End1;
    engine::Ref<engine::Text> text_End2;

public:
    std::shared_ptr<const Language> language;

private:
    std::string str_Current;  // the text looked up last

public:
    engine::Ref<engine::Button> btn_Language;
    engine::Ref<engine::Button> btn_Language_Ok;
    engine::Ref<engine::GameObject> obj_language;  // the language panel

    void awake() override;
    void start() override;
    void update() override;

    // ---- prediction and result ----
    void Set_Predict();
    void Set_Btn_Predict(int index);
    void Set_Result();
    void Set_Next_Level();
    void Set_RePlay_Level();
    void Show_Admob();
    // The story's own time scale (a slow motion, or 1 to end it): taken at once, or, while a
    // panel holds game time, when the panel is closed.
    void Set_Story_Time_Scale(float scale);

    // ---- camera framing ----
    void Set_Zoom_Camera(const engine::Ref<engine::Animator>& anim_Camera);
    void Set_Camera_Level16(const engine::Ref<engine::Animator>& anim_Camera, int index);
    void Set_Camera_Level19(const engine::Ref<engine::Animator>& anim_Camera, int index);
    void Set_Camera_Level21(const engine::Ref<engine::Animator>& anim_Camera, int index);

    // ---- languages ----
    void Language_First();
    void Set_Language_Start();

    // ---- music and sound switches ----
    void Set_Music_GamePlay();
    void Set_Sound_GamePlay();

    static void describe_type();

private:
    engine::Sequence Set_Delay_Hand();
    engine::Sequence Delay_Predict_Out();
    void Rate_Panel(int index);
    void Rate_Game();
    void Delay_Result_GiamAm();
    void Set_Btn_Result(int index);
    void Set_Khung();

    void Set_Btn_Language();
    void Set_Btn_Language_Obj();
    std::string Get_Text_Laguage(int index_Language, int index_Type);
    void Check_Text_Tick();
    void Set_Tick(int index);
    void Set_Obj_Language(int index);

    void Set_Pause(int enb);
    void Delay_Dis_Pause_Panel();
    // Game time stands still while one of these panels (or the waiting prediction) is up.
    bool holds_time() const { return is_Pause_Open || is_Exit_Open || Checking_Predict; }
    void Set_Exit(int index);
    void Set_ExitGame_Fade();

    // The level-start framing: what the camera rig is told for this level and screen.
    void Set_Camera_Start();
    void Set_Camera_Level(int level, const engine::Ref<engine::Animator>& anim_Camera, int index);
    // The animator on the parent of the scene's main camera.
    engine::Animator& camera_rig();
    // Manager_Level::Instance->musicManager.
    MusicManager& musicManager();
    // Whether the recorded choice is this level's right one.
    bool is_right() const;
    // The tick (child 1) of language row `row` under the parent of `english`.
    engine::GameObject& tick_of_row(int row);
    void clear_ticks();
    int key(const char* name);
    void set_key(const char* name, int value);

    bool lock_Set_Result = false;  // this play has been scored
};

}  // namespace game
