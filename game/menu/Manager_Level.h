// Manager_Level: the game director. One instance survives every scene load (a duplicate
// brought by a later load of "Start" destroys its own object at once). It gives the saved
// keys their first values, walks the five play lists of Data_Level, covers the screen before
// every scene change (Fade_Manager performs the change when covered) and uncovers it after,
// owns the music player, and forwards the menu's share, leaderboard and rate requests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/audio/MusicManager.h"
#include "game/level_play/Data_Level.h"
#include "game/level_play/Design_Control.h"
#include "game/menu/Loading.h"

namespace game {

class Manager_Level : public engine::Component {
public:
    static inline engine::Ref<Manager_Level> Instance = engine::Ref<Manager_Level>::named("Manager_Level.Instance");

    std::shared_ptr<const Data_Level> data_Level;
    std::shared_ptr<const Design_Control> design_Control;
    engine::Ref<engine::Button> btn_Play;  // handed over by the menu panel at each start-scene load
    bool isGamePlay = false;   // the pending change goes from a level to the next level
    bool isBack = false;       // the player has left a level for the start screen
    engine::Ref<Loading> loading;  // handed over by the menu panel at each start-scene load
    bool is_ExitGame = false;  // leaving a level for the start screen; cleared by the menu panel
    engine::Ref<engine::Animator> anim_Fade_Manager;  // "1" covers, "2" uncovers
    engine::Ref<MusicManager> musicManager;

    void awake() override;

    void Check_Level();
    void Check_Result_Level();
    void Set_Play(bool isGamePlay);
    void Set_Play_Level_GamePlay();
    void Set_Fade_In();
    void Set_Fade_Out();
    void FaceBook_Share();
    void LeaderBroad();
    void RateGame();

    static void describe_type();

private:
    // Play list `index` (1..5), remembered in list_Level_Current; any other index gives the
    // list chosen last (null before the first choice).
    std::shared_ptr<const std::vector<int>> Get_List(int index);
    // "Level" + the entry at "Level_Current" of play list "List_Level".
    std::string level_scene_name();

    int index_Max_Level = 28;
    std::shared_ptr<const std::vector<int>> list_Level_Current;
};

}  // namespace game
