/*
 * Turns requests from the rest of the game into playback on a set of audio sources, gated by a
 * music switch and a sound switch. start() reads both switches from the store, and the two toggle
 * methods later change the member and the saved key together. Background tracks go through
 * GamePlay, which draws a track number from a pool before it starts the source, while the short
 * effects share one helper that checks the sound switch.
 */
#include "game/audio/MusicManager.h"

#include <algorithm>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"

namespace game {

// Any value other than 0 counts as on. Until this runs, both switches hold their default of true.
void MusicManager::start() {
    engine::Store& store = runtime().store();
    isMusic = store.read("Music") != 0;
    isSound = store.read("Sound") != 0;
}

void MusicManager::GamePlay(int type) {
    // With music off the call returns before it touches check_Music, so that flag keeps its old
    // value too.
    if (!isMusic) return;
    switch (type) {
        case 1:
            check_Music = true;
            Get_Index_Background();
            // The fade of mode 4 lowers this same source, so without this line the next track
            // would start at the faded volume.
            random_Background->set_volume(0.5f);
            random_Background->stop();
            random_Background->play();
            break;
        case 2:
            random_Background->pause();
            break;
        case 3:
            random_Background->resume();
            break;
        case 4:
            check_Music = false;
            start_sequence("Down_GamePlay_Random");
            break;
        default:
            break;
    }
}

void MusicManager::Get_Index_Background() {
    // Drawn before the last track goes back into the pool, and that track goes back at the
    // end, beyond the drawn range: the same track never plays twice running.
    int a = runtime().platform().random_int(0, static_cast<int>(background_Random.size()));
    // Example: with pool {1, 2} and last track 3, a is 0 or 1. The pool becomes {1, 2, 3}; a = 1
    // picks track 2 and leaves {1, 3}.
    if (!background_Choose.empty()) {
        background_Random.push_back(background_Choose.front());
        background_Choose.clear();
    }
    if (static_cast<size_t>(a) >= background_Random.size()) return;  // an empty pool draws nothing
    int track = background_Random[static_cast<size_t>(a)];
    background_Choose.push_back(track);
    // Erasing by value always finds a match, because track was just read from this vector.
    background_Random.erase(std::find(background_Random.begin(), background_Random.end(), track));

    switch (background_Choose.front()) {
        case 1: random_Background->clip = sad1; break;
        case 2: random_Background->clip = sad2; break;
        case 3: random_Background->clip = sad3; break;
        // An unknown track number leaves the source with the clip it already had.
        default: break;
    }
}

// From the 0.5 set by mode 1 the volume steps through 0.4, 0.3, 0.2 and 0.1 to 0. Only the volume
// changes here; the source is neither paused nor stopped.
engine::Sequence MusicManager::Down_GamePlay_Random() {
    for (int step = 0; step < 5; ++step) {
        random_Background->set_volume(random_Background->volume() - 0.1f);
        co_await engine::wait_real(0.2);
    }
}

// The switch is tested only when an effect begins, so switching sound off does not cut one that is
// already playing.
void MusicManager::play_effect(const engine::Ref<engine::AudioSource>& source) {
    if (isSound) source->play();
}

void MusicManager::Btn_Play() { play_effect(btn_Play); }
void MusicManager::Btn_GamePlay() { play_effect(btn_GamePlay); }
void MusicManager::Choose() { play_effect(choose); }
void MusicManager::Start_Question() { play_effect(start_Question); }
void MusicManager::True_GamePlay() { play_effect(true_GamePlay); }
void MusicManager::False_GamePlay() { play_effect(false_GamePlay); }

void MusicManager::Start_Game(bool isOpend) {
    if (!isOpend)
        start_Game->stop();
    else if (isMusic)
        start_Game->play();
}

void MusicManager::Set_Music_GamePlay(engine::GameObject* obj, Where where) {
    engine::Store& store = runtime().store();
    // Where the switch is, not the director's isGamePlay: that flag is false in the first
    // level after the start screen, which then started the menu music over the level's.
    bool in_play = where == Where::Level;
    if (store.read("Music") == 0) {
        if (obj) obj->set_active(false);
        // This has to come before the calls below, since Start_Game(true) and GamePlay play
        // nothing while isMusic is false.
        isMusic = true;
        // Inside a level a paused track resumes, a silent source gets a new draw, and a track that
        // is already playing is left alone.
        if (!in_play)
            Start_Game(true);
        else if (random_Background->is_paused())
            GamePlay(3);
        else if (!random_Background->is_playing())
            GamePlay(1);
        store.write("Music", 1);
        store.flush();
    } else {
        if (obj) obj->set_active(true);
        GamePlay(2);  // while isMusic is still set, so the background pauses
        store.write("Music", 0);
        store.flush();
        isMusic = false;
        if (!in_play) start_Game->stop();
    }
}

void MusicManager::Set_Sound_GamePlay(engine::GameObject* obj) {
    engine::Store& store = runtime().store();
    // The saved key decides the direction of the flip. No source is touched, because play_effect
    // looks at isSound when the next effect is asked for.
    if (store.read("Sound") != 0) {
        if (obj) obj->set_active(true);
        isSound = false;
        store.write("Sound", 0);
    } else {
        if (obj) obj->set_active(false);
        isSound = true;
        store.write("Sound", 1);
    }
    store.flush();
}

void MusicManager::describe_type() {
    engine::describe<MusicManager>("MusicManager")
        .field("check_Music", &MusicManager::check_Music)
        .field("sad1", &MusicManager::sad1)
        .field("sad2", &MusicManager::sad2)
        .field("sad3", &MusicManager::sad3)
        .field("random_Background", &MusicManager::random_Background)
        .field("background_Choose", &MusicManager::background_Choose)
        .field("background_Random", &MusicManager::background_Random)
        .field("btn_Play", &MusicManager::btn_Play)
        .field("btn_GamePlay", &MusicManager::btn_GamePlay)
        .field("choose", &MusicManager::choose)
        .field("start_Question", &MusicManager::start_Question)
        .field("true_GamePlay", &MusicManager::true_GamePlay)
        .field("false_GamePlay", &MusicManager::false_GamePlay)
        .field("start_Game", &MusicManager::start_Game)
        .op("GamePlay", &MusicManager::GamePlay)
        .op("Btn_Play", &MusicManager::Btn_Play)
        .op("Btn_GamePlay", &MusicManager::Btn_GamePlay)
        .op("Choose", &MusicManager::Choose)
        .op("Start_Question", &MusicManager::Start_Question)
        .op("True_GamePlay", &MusicManager::True_GamePlay)
        .op("False_GamePlay", &MusicManager::False_GamePlay)
        .op("Start_Game", &MusicManager::Start_Game)
        .sequence("Down_GamePlay_Random", &MusicManager::Down_GamePlay_Random)
        .add();
}

}  // namespace game
