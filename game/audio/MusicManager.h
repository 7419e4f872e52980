// MusicManager: all music and sound effects. One lives on the director's object, so its
// sources keep playing across scene loads; others reach it as
// Manager_Level::Instance->musicManager.
//
// GamePlay(type) drives the level's background track: 1 start a freshly drawn track at 0.5,
// 2 pause, 3 resume, 4 fade out (five steps of -0.1 every 0.2 s of real time). Every mode
// does nothing while music is off.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/time/sequence.h"

namespace game {

class MusicManager : public engine::Component {
public:
    // true from the start of a level's track (mode 1) until its fade-out starts (mode 4)
    bool check_Music = false;
    engine::AudioClipRef sad1;
    engine::AudioClipRef sad2;
    engine::AudioClipRef sad3;
    engine::Ref<engine::AudioSource> random_Background;
    std::vector<int> background_Choose;  // the track chosen last (at most one entry)
    std::vector<int> background_Random;  // the pool the next track is drawn from
    engine::Ref<engine::AudioSource> btn_Play;
    engine::Ref<engine::AudioSource> btn_GamePlay;
    engine::Ref<engine::AudioSource> choose;
    engine::Ref<engine::AudioSource> start_Question;
    engine::Ref<engine::AudioSource> true_GamePlay;
    engine::Ref<engine::AudioSource> false_GamePlay;
    engine::Ref<engine::AudioSource> start_Game;  // the menu music

    void start() override;

    void GamePlay(int type);
    void Btn_Play();
    void Btn_GamePlay();
    void Choose();
    void Start_Question();
    void True_GamePlay();
    void False_GamePlay();
    // true plays the menu music if music is on; false stops it whatever the switch.
    void Start_Game(bool isOpend);
    // Flip the switches; `obj` is the caller's off mark (shown while the switch is off).
    // Music switched on on the start screen starts the menu music; inside a level it brings
    // back only the level's music (resumed, or started if the level began in silence),
    // however the level was reached.
    enum class Where { StartScreen, Level };
    void Set_Music_GamePlay(engine::GameObject* obj, Where where);
    void Set_Sound_GamePlay(engine::GameObject* obj);
    void Set_Music_GamePlay(const engine::Ref<engine::GameObject>& obj, Where where) {
        Set_Music_GamePlay(obj.get(), where);
    }
    void Set_Sound_GamePlay(const engine::Ref<engine::GameObject>& obj) { Set_Sound_GamePlay(obj.get()); }

    static void describe_type();

private:
    void Get_Index_Background();
    engine::Sequence Down_GamePlay_Random();
    void play_effect(const engine::Ref<engine::AudioSource>& source);

    bool isMusic = true;
    bool isSound = true;
};

}  // namespace game
