/*
 * Keeps the player's place in the play lists in the store and turns it into a scene name. Awake
 * fills in missing keys; Check_Level rolls a finished list over, resolves the scene and hands it
 * to the loader. Set_Play starts the covering fade, and Fade_Manager then loads either the
 * loader's scene or, during play, the one Set_Play_Level_GamePlay resolves afresh. The list number
 * and position live only in the store, so every method reads them again.
 */
#include "game/menu/Manager_Level.h"

#include <stdexcept>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/FBAPI.h"
#include "game/services/LeaderboardAndroid.h"

namespace game {

namespace {

// Give a key its first value: written (and flushed) only when the store lacks it.
void ensure_key(engine::Store& store, const char* key, int value) {
    if (store.has(key)) return;
    store.write(key, value);
    store.flush();
}

void write_key(engine::Store& store, const char* key, int value) {
    store.write(key, value);
    store.flush();
}

// A saved play position the game cannot have written (a list number outside 1..5, a negative
// position, one past its list) would leave Play leading nowhere at every start: it starts
// list 1 from its beginning instead. Only the keys that change are written.
void restart_play_position(engine::Store& store) {
    if (store.read("List_Level") != 1) write_key(store, "List_Level", 1);
    if (store.read("Level_Current") != 0) write_key(store, "Level_Current", 0);
}

bool is_list_number(int list) { return list >= 1 && list <= 5; }

}  // namespace

void Manager_Level::awake() {
    engine::Runtime& rt = runtime();
    // The first instance claims the singleton and survives scene loads, so the others keep
    // reaching the same object through Instance.
    if (!Instance) {
        Instance = this;
        game_object().world()->keep_across_loads(game_object());
    } else {
        // A duplicate brought by a later load of "Start": the whole object goes at once, but
        // the reset switch and the defaults below still run.
        game_object().world()->destroy(game_object());
    }

    engine::Store& store = rt.store();
    if (!design_Control) throw std::runtime_error(describe() + ": field 'design_Control' names no Design_Control asset");
    // The wipe has to come before the defaults: done after them, it would leave the store without
    // the keys the rest of the class reads.
    if (design_Control->isReset) {
        store.delete_all();
        store.flush();
    }

    ensure_key(store, "Count_Play", 0);
    ensure_key(store, "Music", 1);
    ensure_key(store, "Sound", 1);
    // Written on every awake, unlike its neighbours, which keep a value saved earlier.
    write_key(store, "Reload", 0);
    ensure_key(store, "Level_Current", 0);
    ensure_key(store, "List_Level", 1);
    ensure_key(store, "Check_Intro", 0);
}

// An index outside 1 to 5 changes nothing and returns the list chosen last, or null when none has
// been chosen yet.
std::shared_ptr<const std::vector<int>> Manager_Level::Get_List(int index) {
    if (!data_Level) throw std::runtime_error(describe() + ": field 'data_Level' names no Data_Level asset");
    const std::vector<int>* lists[] = {&data_Level->list_Level_1, &data_Level->list_Level_2, &data_Level->list_Level_3,
                                       &data_Level->list_Level_4, &data_Level->list_Level_5};
    if (index >= 1 && index <= 5)
        // Shares ownership of the asset, so the remembered list lives as long as it is held.
        list_Level_Current = std::shared_ptr<const std::vector<int>>(data_Level, lists[index - 1]);
    return list_Level_Current;
}

std::string Manager_Level::level_scene_name() {
    engine::Store& store = runtime().store();
    int list = store.read("List_Level");
    int position = store.read("Level_Current");
    // The list number is tested first, so Get_List is only asked for a list that exists and its
    // result can be dereferenced. In a list of 20 entries, position 19 is the last good one and 20
    // triggers the restart.
    if (!is_list_number(list) || position < 0 || static_cast<size_t>(position) >= Get_List(list)->size()) {
        restart_play_position(store);
        list = 1;
        position = 0;
    }
    auto entries = Get_List(list);
    if (!entries)
        throw std::runtime_error(describe() + ": \"List_Level\" is " + std::to_string(list) +
                                 " and no play list has been chosen before");
    // A position that passed the test above cannot fail here, and a restarted one is 0, so this
    // throws only when list 1 is empty.
    if (position < 0 || static_cast<size_t>(position) >= entries->size())
        throw std::runtime_error(describe() + ": play list " + std::to_string(list) + " of data_Level has no entry " +
                                 std::to_string(position) + " (\"Level_Current\")");
    // The entry, not the position, names the scene: position 3 reads the fourth entry, and if that
    // holds 17 the result is "Level17".
    return "Level" + std::to_string((*entries)[static_cast<size_t>(position)]);
}

void Manager_Level::Check_Level() {
    // Runs before the name is resolved. Where index_Max_Level equals the list's length, a finished
    // list's position is one past its end, and level_scene_name would take that for a bad value
    // and go back to list 1.
    Check_Result_Level();
    std::string scene = level_scene_name();
    engine::Store& store = runtime().store();
    // A nonzero design setting replaces the saved position on each call; zero means no override,
    // so position 0 cannot be forced this way.
    if (design_Control && design_Control->level_Play_Level_Current != 0) {
        write_key(store, "Level_Current", design_Control->level_Play_Level_Current);
        write_key(store, "Count_Play", design_Control->level_Play_Level_Current);
        // Resolved again because the position has just changed. An override outside the list sends
        // the position back to 0 in list 1, while Count_Play keeps the override.
        scene = level_scene_name();
    }
    loading->Set_Start(scene);
    write_key(store, "Check_Intro", 1);
}

void Manager_Level::Check_Result_Level() {
    engine::Store& store = runtime().store();
    // Repaired before the roll-over, since a stored list 9 with a finished position would
    // otherwise be counted up to 10 and wrapped to 2.
    if (!is_list_number(store.read("List_Level")) || store.read("Level_Current") < 0) restart_play_position(store);
    if (store.read("Level_Current") < index_Max_Level) return;
    write_key(store, "Level_Current", 0);
    write_key(store, "List_Level", store.read("List_Level") + 1);
    // After list 5 the number becomes 6 and wraps to 2, so the cycle repeats lists 2 to 5 and
    // leaves list 1 to the first round.
    if (store.read("List_Level") > 5) write_key(store, "List_Level", 2);
}

// The flag is set before the fade starts because Fade_Manager reads it when the screen is covered:
// true resolves the next level from the store, false lets the loader open the scene it was given.
void Manager_Level::Set_Play(bool isGamePlay_) {
    musicManager->Btn_Play();
    if (isGamePlay_) {
        isGamePlay = true;
    } else {
        isGamePlay = false;
        loading->Set_Anim_Play();
    }
    Set_Fade_In();
}

// Resolves the scene when the screen is covered, so a position saved during the fade counts. It
// does not roll a finished list over; that is left to Check_Result_Level.
void Manager_Level::Set_Play_Level_GamePlay() { runtime().load_scene(level_scene_name()); }

void Manager_Level::Set_Fade_In() {
    // Restores normal speed first, so a slowed or stopped clock is not carried through the fade
    // into the next scene.
    runtime().clock().set_time_scale(1);
    anim_Fade_Manager->set_trigger("1");
}

void Manager_Level::Set_Fade_Out() { anim_Fade_Manager->set_trigger("2"); }

void Manager_Level::FaceBook_Share() { FBAPI::Instance->OnClickShare(); }

void Manager_Level::LeaderBroad() { LeaderboardAndroid::Instance->ShowLeaderboardsUI(); }

void Manager_Level::RateGame() { FBAPI::Instance->Ratting(); }

void Manager_Level::describe_type() {
    engine::describe<Manager_Level>("Manager_Level")
        .field("data_Level", &Manager_Level::data_Level)
        .field("design_Control", &Manager_Level::design_Control)
        .field("btn_Play", &Manager_Level::btn_Play)
        .field("isGamePlay", &Manager_Level::isGamePlay)
        .field("isBack", &Manager_Level::isBack)
        .field("loading", &Manager_Level::loading)
        .field("is_ExitGame", &Manager_Level::is_ExitGame)
        .field("anim_Fade_Manager", &Manager_Level::anim_Fade_Manager)
        .field("musicManager", &Manager_Level::musicManager)
        .op("Check_Level", &Manager_Level::Check_Level)
        .op("Check_Result_Level", &Manager_Level::Check_Result_Level)
        .op("Set_Play", &Manager_Level::Set_Play)
        .op("Set_Play_Level_GamePlay", &Manager_Level::Set_Play_Level_GamePlay)
        .op("Set_Fade_In", &Manager_Level::Set_Fade_In)
        .op("Set_Fade_Out", &Manager_Level::Set_Fade_Out)
        .op("FaceBook_Share", &Manager_Level::FaceBook_Share)
        .op("LeaderBroad", &Manager_Level::LeaderBroad)
        .op("RateGame", &Manager_Level::RateGame)
        .add();
}

}  // namespace game
