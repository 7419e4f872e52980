/*
 * Ties the start screen's scene objects to the director, which outlives them. start() first
 * settles the intro or its end state, then renews the director's handles and adds listeners that
 * lead from the buttons, through this panel's methods, to the director or its music player. The
 * director and its music player must exist before start() runs, because both are used there
 * without a check.
 */
#include "game/menu/Manager_Shop.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"

namespace game {

void Manager_Shop::awake() { Instane = this; }

void Manager_Shop::start() {
    Manager_Level& director = *Manager_Level::Instance;
    // isBack is only read here and stays set, unlike is_ExitGame, which is cleared further down.
    if (director.isBack) {
        director.musicManager->Start_Game(true);
        loading->Set_Scale();
    } else {
        loading->anim_Canvas->set_enabled(true);
    }

    // The director survives scene loads while these two objects do not, so its handles are renewed
    // on each start. This has to come before the listener is added, which goes through
    // director.btn_Play.
    director.btn_Play = btn_Play.get();
    director.loading = loading.get();

    // Captures nothing and looks the director up at the press; false marks a change that does not
    // go from level to level.
    director.btn_Play->add_listener([] { Manager_Level::Instance->Set_Play(false); });

    director.Check_Level();

    // Cleared as it is used, so a later start without a new exit does not call Set_Fade_Out()
    // again.
    if (director.is_ExitGame) {
        director.is_ExitGame = false;
        director.Set_Fade_Out();
    }

    // Handlers hold weak handles: the panel goes with its scene, the buttons with it.
    engine::Ref<Manager_Shop> self = this;
    // Every menu button clicks as the level buttons do; added first, so it sounds before
    // the switch of sound itself turns effects off.
    for (auto* b : {&btn_FaceBook, &btn_LeadBroad, &btn_Rate, &btn_Music, &btn_Sound})
        (*b)->add_listener([] { if (Manager_Level::Instance) Manager_Level::Instance->musicManager->Btn_GamePlay(); });
    btn_FaceBook->add_listener([self] { if (self) self->FaceBook_Share(); });
    btn_LeadBroad->add_listener([self] { if (self) self->LeaderBroad(); });
    btn_Rate->add_listener([self] { if (self) self->RateGame(); });
    btn_Music->add_listener([self] { if (self) self->Set_Music_GamePlay(); });
    btn_Sound->add_listener([self] { if (self) self->Set_Sound_GamePlay(); });

    engine::Store& store = runtime().store();
    // A stored 0 means off: with "Music" at 0 the off icon shows, with 1 it is hidden.
    off_Music->set_active(store.read("Music") == 0);
    off_Sound->set_active(store.read("Sound") == 0);
}

void Manager_Shop::FaceBook_Share() { Manager_Level::Instance->FaceBook_Share(); }

void Manager_Shop::LeaderBroad() { Manager_Level::Instance->LeaderBroad(); }

void Manager_Shop::RateGame() { Manager_Level::Instance->RateGame(); }

void Manager_Shop::Set_Music_GamePlay() {
    // The music player belongs to the director, so the call tells it which screen asks and hands
    // over this panel's own icon.
    Manager_Level::Instance->musicManager->Set_Music_GamePlay(off_Music, MusicManager::Where::StartScreen);
}

void Manager_Shop::Set_Sound_GamePlay() { Manager_Level::Instance->musicManager->Set_Sound_GamePlay(off_Sound); }

void Manager_Shop::describe_type() {
    // Each string is the name under which the registry knows the member; a new field or button
    // method stays unknown to it until it is added here.
    engine::describe<Manager_Shop>("Manager_Shop")
        .field("btn_Play", &Manager_Shop::btn_Play)
        .field("loading", &Manager_Shop::loading)
        .field("btn_FaceBook", &Manager_Shop::btn_FaceBook)
        .field("btn_LeadBroad", &Manager_Shop::btn_LeadBroad)
        .field("btn_Rate", &Manager_Shop::btn_Rate)
        .field("btn_Music", &Manager_Shop::btn_Music)
        .field("btn_Sound", &Manager_Shop::btn_Sound)
        .field("off_Music", &Manager_Shop::off_Music)
        .field("off_Sound", &Manager_Shop::off_Sound)
        .op("FaceBook_Share", &Manager_Shop::FaceBook_Share)
        .op("LeaderBroad", &Manager_Shop::LeaderBroad)
        .op("RateGame", &Manager_Shop::RateGame)
        .op("Set_Music_GamePlay", &Manager_Shop::Set_Music_GamePlay)
        .op("Set_Sound_GamePlay", &Manager_Shop::Set_Sound_GamePlay)
        .add();
}

}  // namespace game
