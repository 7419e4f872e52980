// Manager_Shop: the start screen's menu. Before its first frame it hands the play button and
// loader to the director, has it announce the next level, plays the intro (first visit) or
// jumps to its end state (return from a level), and wires share, leaderboard, rate, music
// and sound.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/menu/Loading.h"

namespace game {

class Manager_Shop : public engine::Component {
public:
    static inline engine::Ref<Manager_Shop> Instane = engine::Ref<Manager_Shop>::named("Manager_Shop.Instane");

    engine::Ref<engine::Button> btn_Play;
    engine::Ref<Loading> loading;
    engine::Ref<engine::Button> btn_FaceBook;
    engine::Ref<engine::Button> btn_LeadBroad;
    engine::Ref<engine::Button> btn_Rate;
    engine::Ref<engine::Button> btn_Music;
    engine::Ref<engine::Button> btn_Sound;
    engine::Ref<engine::GameObject> off_Music;  // shown while music is off
    engine::Ref<engine::GameObject> off_Sound;  // shown while sound is off

    void awake() override;
    void start() override;

    void FaceBook_Share();
    void LeaderBroad();
    void RateGame();
    void Set_Music_GamePlay();
    void Set_Sound_GamePlay();

    static void describe_type();
};

}  // namespace game
